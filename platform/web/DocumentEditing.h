#pragma once

// The editing state one document carries besides its tree: the caret-unit
// map, the live text ranges, the undo stack and the selection. It is created
// on first use as a child object of the document and listens to the
// document's mutations, so that ranges follow changes (DOM-Range rules), the
// unit map follows every change, and undo records every change.

#include "platform/web/CaretUnits.h"
#include "platform/web/DomMutation.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <memory>
#include <vector>

class HtmlDocument;
class Selection;
class UndoStack;

// The two boundary points of a text range; shared by the range's handles.
struct RangeData
{
    QPointer<HtmlDocument> doc;
    DomPoint start;
    DomPoint end;
};

// What ranges need of the layout (caret rectangles, hit tests, scrolling).
// The view installs an implementation; without one the geometry members of
// ranges give 0 and moveToPoint fails.
class RangeGeometry
{
public:
    virtual ~RangeGeometry() = default;
    // The caret position nearest to a client point, or -1.
    virtual int positionAtPoint(QPoint client) = 0;
    // The client rectangles of the lines [from, to) covers; for a caret
    // (from == to) one rectangle of width 0 on the line the caret is drawn on.
    virtual std::vector<QRect> clientRects(int from, int to) = 0;
    // Scrolls as little as needed to show position `to` (select()).
    virtual void ensureVisible(int from, int to) = 0;
    virtual void scrollIntoView(int from, int to, bool alignTop) = 0;
};

class DocumentEditing : public QObject, public MutationListener
{
    Q_OBJECT

public:
    static DocumentEditing &of(HtmlDocument &document);
    ~DocumentEditing() override;

    HtmlDocument &document() { return doc; }
    CaretUnits &units() { return caretUnits; }
    UndoStack &undoStack() { return *undo; }
    Selection &selection();

    // A range whose boundaries must follow the document's changes.
    void track(const std::shared_ptr<RangeData> &range);

    void setRangeGeometry(RangeGeometry *geometry) { layout = geometry; }
    RangeGeometry *rangeGeometry() const { return layout; }

    void mutated(const MutationRecord &record) override;

signals:
    void selectionChanged();

private:
    explicit DocumentEditing(HtmlDocument &document);
    void adjust(DomPoint &point, const MutationRecord &record, const TextChange &change);

    HtmlDocument &doc;
    CaretUnits caretUnits;
    UndoStack *undo;
    std::unique_ptr<Selection> sel; // made on first use: it registers a range here
    std::vector<std::weak_ptr<RangeData>> ranges;
    RangeGeometry *layout = nullptr;
};
