// The book's code taken out for the fragment editor and the edited code put
// back: free functions over the book's editing context. Every apply is one
// undo step of the main window.
#pragma once

#include <QString>

class HtmlDocument;
class TextRange;
struct EditingContext;

// A fragment above this many characters is not shown.
constexpr int FragmentSizeLimit = 1000000;

// The code of the selection: as selected, or with `complete` widened to the
// whole book elements it touches (which are then selected in the book).
QString SelectedFragmentCode(const EditingContext &context, bool complete);

// The code of the whole book body, without its BODY tags; for a document
// without BODY, the root's code without HEAD and META tags.
QString WholeBookCode(HtmlDocument &document);

// The body's content becomes the code (HTML, BODY and META tags dropped);
// one undo unit. False, with nothing changed, without a BODY.
bool ApplyWholeCode(HtmlDocument &document, QString code);

enum class FragmentApplied { Applied, NotSingleTable };

// The code replaces, at the book's selection: with `tableFragment` the one
// table selected (NotSingleTable, and nothing changed, for any other
// selection); else the one or several whole elements selected, or the
// selection itself. `applied` gets where the code landed (null when that is empty).
FragmentApplied ApplyFragmentCode(const EditingContext &context, const QString &code, bool tableFragment,
                                  TextRange &applied);
