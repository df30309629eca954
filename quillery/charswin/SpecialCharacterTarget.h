// Where the special-characters window puts what the user chose: the book of
// the main program, or another program's own source view.
#pragma once

#include <QString>

#include <functional>

class HtmlView;

class SpecialCharacterTarget
{
public:
    virtual ~SpecialCharacterTarget() = default;
    // A kind of the quick buttons ("FrenchBrackets", ..., "Nbsp") or "UserAscii" with its code list.
    virtual void InsertSpecialCharacters(const QString &kind, const QString &codeList) = 0;
    virtual void InsertSpecialSingleCharacter(int code) = 0;
};

// The book shown in the main window: the insertions of SpecialCharacterInsertion.h
// on the document of the view `book` gives (none before the first page has
// loaded); the book's window is made active again, so that typing goes on there.
class BookCharacterTarget : public SpecialCharacterTarget
{
public:
    explicit BookCharacterTarget(std::function<HtmlView *()> book) : book(std::move(book)) {}
    void InsertSpecialCharacters(const QString &kind, const QString &codeList) override;
    void InsertSpecialSingleCharacter(int code) override;

private:
    std::function<HtmlView *()> book;
};
