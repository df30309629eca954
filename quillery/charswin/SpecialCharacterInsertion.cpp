/*
 * Turns code lists and code-page codes into characters and inserts them at the book's selection.
 * Single insertions go after the selection through InsertAfterSelection. The quotation kinds put
 * their marks at both ends of the selection. Each path ends in Finish, which places the caret and
 * hands focus back.
 */
#include "quillery/charswin/SpecialCharacterInsertion.h"

#include "platform/web/DocumentEditing.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/UndoStack.h"
#include "quillery/find/VbNumber.h"

#include <QString>
#include <optional>

namespace {

// A quotation kind's name with its opening and closing marks, as code-page codes.
struct QuotationMarks
{
    const char *kind;
    int open;
    int close;
};

// Codes of the code page; both Cyrillic and Western pages hold these marks at the same codes.
constexpr QuotationMarks Quotations[] = {
    {"FrenchBrackets", 171, 187}, {"SmallerBigger", 139, 155}, {"UpperCavich", 147, 148},
    {"UpperCavichOne", 145, 146}, {"LowerCavich", 132, 132},   {"LowerCavichOne", 130, 130},
};

// Only one-byte codes are decoded, and any result that is not exactly one character counts as
// none.
std::optional<QChar> CodePageChar(int code, int codePage)
{
    if (code < 0 || code > 255)
        return std::nullopt;
    const QString decoded = DecodeBytes(QByteArray(1, char(code)), codePage);
    if (decoded.size() != 1)
        return std::nullopt;
    return decoded.at(0);
}

std::optional<QChar> Utf16Unit(int code)
{
    // Negative values wrap: -1 gives 0xFFFF and -32768 gives 0x8000.
    if (code < -32768 || code > 65535)
        return std::nullopt;
    return QChar(char16_t(code < 0 ? code + 65536 : code));
}

// Ends every insertion: the caret after what was put in, the focus back in the book when asked.
void Finish(HtmlDocument &document, TextRange &range, InsertionFocus focus)
{
    // Focus goes back to the book's window before the range is selected, so the caret shows there.
    if (focus == InsertionFocus::Book)
        DomWindow::of(document).focus();
    range.select();
}

// Puts `text` after the selection (which stays in the book, unselected).
void InsertAfterSelection(HtmlDocument *document, const QString &text, InsertionFocus focus = InsertionFocus::Book)
{
    // A null document, empty text or null range inserts nothing.
    if (!document || text.isEmpty())
        return;
    TextRange range = selectionOf(*document).createRange();
    if (range.isNull())
        return;
    // Collapsing to the end puts the text after the selection, leaving the selected text in place.
    range.collapse(false);
    range.setText(text);
    Finish(*document, range, focus);
}

// The characters `character` gives for the codes of a code list; an item that reads as 0 adds nothing.
template <typename CharacterOfCode>
QString CodeListText(const QString &codeList, CharacterOfCode character)
{
    // Items are split at single blanks. An item that reads as 0, fails RoundToInt32 or maps to no
    // character is skipped. For example, UnicodeCodeListText("192 0 -1") gives "À" followed by
    // U+FFFF.
    QString text;
    for (const QString &item : codeList.split(QLatin1Char(' '))) {
        int code = 0;
        if (!RoundToInt32(LeadingNumber(item), code) || code == 0)
            continue;
        if (const std::optional<QChar> c = character(code))
            text += *c;
    }
    return text;
}

} // namespace

QString UserAsciiText(const QString &codeList, int codePage)
{
    return CodeListText(codeList, [codePage](int code) {
        // Only 32 to 255 go through the code page; 1 to 31 and all other values are UTF-16 units.
        return code >= 32 && code <= 255 ? CodePageChar(code, codePage) : Utf16Unit(code);
    });
}

QString UnicodeCodeListText(const QString &codeList)
{
    return CodeListText(codeList, Utf16Unit);
}

void CorrectorInsertSpecialCharacters(HtmlDocument *document, const QString &kind, const QString &codeList,
                                      int codePage, InsertionFocus focus)
{
    if (kind == QLatin1String("Nbsp"))
        return InsertAfterSelection(document, QString(QChar(0x00A0)), focus);
    if (kind == QLatin1String("UserAscii"))
        return InsertAfterSelection(document, UserAsciiText(codeList, codePage), focus);
    // Only a kind named in Quotations reaches the rest of the loop; an unknown kind falls out of
    // it and does nothing.
    for (const QuotationMarks &marks : Quotations) {
        if (kind != QLatin1String(marks.kind))
            continue;
        if (!document)
            return;
        TextRange range = selectionOf(*document).createRange();
        if (range.isNull())
            return;
        const QString open(CodePageChar(marks.open, codePage).value_or(QChar()));
        const QString close(CodePageChar(marks.close, codePage).value_or(QChar()));
        // With nothing selected, both marks go in together and the caret lands after them.
        if (range.isCollapsed()) {
            range.setText(open + close);
        } else {
            // The marks go to the two ends, so that links, notes and bold inside stay as they are.
            TextRange opening = range.duplicate();
            opening.collapse(true);
            range.collapse(false);
            // Both insertions fall in one undo group; the group is left at the end of this block,
            // before Finish.
            const UndoGroup oneUnit(DocumentEditing::of(*document).undoStack());
            range.setText(close);
            opening.setText(open);
        }
        // range now lies just after the closing mark, so the caret ends there.
        Finish(*document, range, focus);
        return;
    }
}

void CorrectorInsertSpecialSingleCharacter(HtmlDocument *document, int code, int codePage, InsertionFocus focus)
{
    // A code outside 0 to 255, or one the page does not decode to a single character, inserts
    // nothing.
    if (const std::optional<QChar> c = CodePageChar(code, codePage))
        InsertAfterSelection(document, QString(*c), focus);
}

void InsertUnicodeCodeList(HtmlDocument *document, const QString &codeList, InsertionFocus focus)
{
    InsertAfterSelection(document, UnicodeCodeListText(codeList), focus);
}

void CorrectorInsertSpecialUniCharacter(HtmlDocument *document, int code)
{
    // The focus always goes back to the book here, by the default of InsertAfterSelection.
    if (const std::optional<QChar> c = Utf16Unit(code))
        InsertAfterSelection(document, QString(*c));
}
