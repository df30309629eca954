#include "quillery/charswin/SpecialCharacterTarget.h"

#include "quillery/charswin/SpecialCharacterInsertion.h"

void BookCharacterTarget::InsertSpecialCharacters(const QString &kind, const QString &codeList)
{
    CorrectorInsertSpecialCharacters(book ? book() : nullptr, kind, codeList);
}

void BookCharacterTarget::InsertSpecialSingleCharacter(int code)
{
    CorrectorInsertSpecialSingleCharacter(book ? book() : nullptr, code);
}
