#pragma once

// One HTML document: the tree under its document node, its charset, URL and
// modes, the look-ups of the old object model, and saving. Every change of
// the tree reaches notifyMutation (through DomEdit), which keeps the caches
// honest, tells the mutation listeners (undo, live ranges, layout) and emits
// contentChanged in design mode.

#include "platform/web/DomMutation.h"
#include "platform/web/DomNode.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/HtmlStyle.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class ElementGeometry;

class HtmlDocument : public QObject
{
    Q_OBJECT

public:
    explicit HtmlDocument(QObject *parent = nullptr);
    ~HtmlDocument() override;

    // Loading. A file or byte page is decoded by its byte-order mark, else the
    // charset of its <meta>, else windows-1251. The old content is dropped
    // (its handles become detached).
    bool loadFile(const QString &path);
    void loadBytes(const QByteArray &bytes, const QString &url = {});
    void loadHtml(const QString &html, const QString &url = {});
    // The whole document as HTML (the HTML element's outerHTML).
    QString documentHTML() const;

    Node &documentNode() { return *root; }
    HtmlElement documentElement() const;
    HtmlElement head() const;
    HtmlElement body() const;
    HtmlElement createElement(const QString &tagName) const;

    ElementCollection all() const;
    HtmlElement getElementById(const QString &id) const; // by id, else by name
    // Id or name. Asked again for the same name it answers the same live
    // collection, so a loop that fetches it anew after each change reads on
    // from what is still known.
    ElementCollection getElementsByName(const QString &name) const;
    ElementCollection getElementsByTagName(const QString &tagName) const;
    ElementCollection anchors() const;
    ElementCollection links() const;

    QString charset() const { return charsetName; } // lower case; the next save writes in it
    bool setCharset(const QString &name);
    QString designMode() const { return design ? QStringLiteral("On") : QStringLiteral("Off"); }
    // "on"/"off" in any case. A change emits designModeChanged at once; the
    // view turns it into the posted ready-state sequence of a reload.
    void setDesignMode(const QString &mode);
    bool isDesignMode() const { return design; }
    QString readyState() const { return ready; }
    void setReadyState(const QString &state);
    QString URL() const { return url; }
    void setURL(const QString &value) { url = value; }
    QString filePath() const { return path; } // the file the document came from, or ""
    void setFilePath(const QString &value) { path = value; }
    QString fgColor() const; // BODY text
    bool setFgColor(const QString &colour);
    QString bgColor() const; // BODY bgColor
    bool setBgColor(const QString &colour);

    // Saving (the control's save command): the live document in the saved
    // form, encoded in charset() with characters it cannot hold written as
    // "&#N;". saveFile writes it atomically to `target` (filePath() when
    // empty) and does not change the document.
    QString savedHtml() const;
    QByteArray savedBytes() const;
    [[nodiscard]] bool saveFile(const QString &target = {}) const;

    // Mutation hub (DomEdit reports here) and listeners. After the listeners
    // the keeper (undo) takes the record by move: a burst of changes must not
    // copy every record it keeps.
    void notifyMutation(MutationRecord &&record);
    void addMutationListener(MutationListener *listener);
    void removeMutationListener(MutationListener *listener);
    void setMutationKeeper(std::function<void(MutationRecord &&)> keeper) { mutationKeeper = std::move(keeper); }
    quint64 contentVersion() const { return anyVersion; }
    // True inside an UnrecordedEdit: changes then are marks of the program, not
    // edits of the content (no undo unit, no contentChanged).
    bool unrecorded() const { return unrecordedDepth > 0; }

    // Elements in document order (the index is sourceIndex). A change splices
    // it; the indexes behind a change are renumbered lazily, as they are asked for.
    const std::vector<Node *> &elementOrder() const;
    // The element's sourceIndex, -1 when it is not in this document. Afterwards
    // its lastDescendantIndex is exact too.
    int indexOf(const Node &element) const;
    // Appends the elements at document-order positions [from, to) that pass
    // `filter` (All, Tag, IdOrName, Anchors or Links) to `out` (and their
    // positions to `positions`), reading only the candidates' nodes, and stops
    // once it appended `wanted` of them. Returns the position after the last
    // one it looked at.
    size_t matchingElements(size_t from, size_t to, ElementCollection::Filter filter, const QString &key,
                            std::vector<Node *> &out, size_t wanted = SIZE_MAX,
                            std::vector<size_t> *positions = nullptr) const;
    // The document-order positions below the returned one hold the same
    // elements with the same tags, ids, names and hrefs as at `version`: a
    // collection read then keeps its members there. 0 when that is not known
    // (too many changes since), SIZE_MAX when nothing changed.
    size_t unchangedBefore(quint64 version) const;

    void setGeometry(ElementGeometry *value) { layoutGeometry = value; }
    ElementGeometry *geometry() const { return layoutGeometry; }

signals:
    void contentChanged();
    void readyStateChanged(const QString &state);
    void designModeChanged(bool on);

private:
    friend class UnrecordedEdit;
    friend class StandingMarkEdit;

    // loadHtml, or from the page's UTF-8 bytes when `html` is null.
    void loadHtml(QString html, const QString &url, const QByteArray &utf8);
    void replaceContent(std::vector<NodePtr> nodes);
    Node *findChildElement(Node *parent, QStringView tag) const;
    void buildLookups() const;
    Node *scanForId(const QString &id) const;

    NodePtr root;
    QString charsetName = QStringLiteral("windows-1251");
    QString url;
    QString path;
    QString ready = QStringLiteral("complete");
    bool design = false;
    quint64 anyVersion = 1;
    int unrecordedDepth = 0;
    int standingMarkDepth = 0;
    std::vector<MutationListener *> listeners;
    std::function<void(MutationRecord &&)> mutationKeeper;
    ElementGeometry *layoutGeometry = nullptr;

    void rebuildOrder() const;
    // The order and an element's index without counting as a look-up.
    const std::vector<Node *> &currentOrder() const;
    int findIndex(const Node &element) const;
    // `at` is where the change begins in the order.
    bool spliceOrder(const MutationRecord &record, size_t &at);
    void numberOrderUpTo(size_t end) const;

    // Beside each element of `order`: its tag's number shifted left by 3, and
    // bits for an id (1), a name (2) and an href (4); and a short hash of its
    // id and of its name, so that a look-up by id or name reads only the
    // nodes that may hold it, not every node that has an id.
    struct ElementSummary
    {
        quint32 bits = 0;
        quint16 idKey = 0;
        quint16 nameKey = 0;
    };
    ElementSummary summaryOf(const Node &element) const;
    void summarise(size_t from, size_t to) const;

    mutable std::vector<Node *> order;
    mutable std::vector<ElementSummary> orderSummary;
    mutable QHash<QString, quint32> tagNumbers;
    mutable bool orderValid = false;
    mutable size_t numberedUpTo = 0; // order[i]->sourceIndex == i below this
    // Elements moved by splices since the order was last asked for: a burst
    // of changes with no look-up between them (a whole book reformatted) ends
    // in one rebuild at the next look-up, not a move of the order's tail for
    // each change.
    mutable size_t spliceWork = 0;
    mutable QHash<QString, Node *> firstById;
    mutable QHash<QString, Node *> firstByName;
    mutable quint64 lookupsBuiltFor = 0;
    mutable quint64 scansFor = 0;
    // The order position each of the latest changes began at, by version.
    struct ChangeMark
    {
        quint64 version = 0;
        size_t from = 0;
    };
    std::array<ChangeMark, 64> recentChanges {};
    mutable QHash<QString, ElementCollection> byNameCollections;
    mutable int scansSinceChange = 0;
};

// Changes made in its lifetime leave no undo unit and do not mark the content
// changed; the live ranges, the caret units and the layout still follow them.
class UnrecordedEdit
{
public:
    explicit UnrecordedEdit(HtmlDocument &document)
        : doc(document)
    {
        ++doc.unrecordedDepth;
    }
    ~UnrecordedEdit() { --doc.unrecordedDepth; }
    UnrecordedEdit(const UnrecordedEdit &) = delete;
    UnrecordedEdit &operator=(const UnrecordedEdit &) = delete;

private:
    HtmlDocument &doc;
};

// For a mark the program puts into the tree and takes out again a while later
// (an anchor that splits a text node to keep a place across a re-flow): like
// an UnrecordedEdit it makes no undo step and no change of the content, but
// the undo history is told, so that a step made while the mark stood, or
// before it, still finds the children and the text it knew.
class StandingMarkEdit
{
public:
    explicit StandingMarkEdit(HtmlDocument &document)
        : unrecorded(document)
        , doc(document)
    {
        ++doc.standingMarkDepth;
    }
    ~StandingMarkEdit() { --doc.standingMarkDepth; }
    StandingMarkEdit(const StandingMarkEdit &) = delete;
    StandingMarkEdit &operator=(const StandingMarkEdit &) = delete;

private:
    UnrecordedEdit unrecorded;
    HtmlDocument &doc;
};
