// The HTML of the whole elements under the selection, the special span at a
// range's first point, and the hand-over of the selection to the HTML
// fragment editor.
#pragma once

#include <QString>

class TextRange;
struct EditingContext;

// The HTML of the whole book elements the selection touches (selected in the
// editor, the view kept where it was), BASEFONT tags removed; their first and
// last source index go to the out values (0 when none was found).
QString GetSelectedHtml(const EditingContext &context, int &firstIndex, int &lastIndex);

// True when the first point of `range` (a null one is made from the selection
// and handed back) lies in a special span (epigraph, verse, text author,
// annotation, cite, signature, contents, description, note block), judged by
// the top-level element. `spanId` gets the top-level element's id whenever both
// probes find an element; `spanIndex` is set only for a special span;
// `onSpanItself` is set (never cleared) when the point is on the span's first line.
bool GetSpecialElementAtSelection(const EditingContext &context, TextRange &range, int &spanIndex, QString &spanId,
                                  bool &onSpanItself);

// The HTML fragment editor while it is open: it receives the book selection it
// edits. It installs itself when it loads and removes itself (nullptr) when it closes.
class EditHtmlWbF
{
public:
    virtual ~EditHtmlWbF() = default;
    virtual void SetBookSelectionRange(const TextRange &range) = 0; // a null range for none
    virtual void ResetSecondValue() = 0;
};
void InstallFragmentEditor(EditHtmlWbF *editor);

// Hands the current selection to the fragment editor when it is open: a null
// range for a caret, else a new range of the selection.
void SyncSelectionToFragmentEditor(const EditingContext &context);
