// The fragment editor's listing of HTML code: a flat view (the code as it
// runs, a line wherever the code broke its lines) or a tag tree (every tag on
// a line of its own, indented by its depth) that checks that each opening tag
// is closed by its own closing tag, innermost first. The first fault ends the
// check: it is described in a message and marked, and the rest of the code
// follows unchecked on one marked line. Whatever the view, the lines joined
// are the code as normalised, so the code read back from an unchanged
// listing is the code shown.
#pragma once

#include <QString>
#include <QVector>

#include <functional>

struct SourceLine
{
    int indent = 0; // pixels
    QString text;
};

// A stretch of the listing shown red: the line of a tag left open, or the rest of the code after a fault.
struct SourceMark
{
    int line = 0;
    int start = 0;
    int length = 0;
};

struct SourceListing
{
    // -1 no code; 0 built; 1 a text without tags; 2 built, and the tag tree has the fault in `message`.
    int result = -1;
    QString message;
    QVector<SourceLine> lines;
    QVector<SourceMark> marks; // in the listing's order
};

// The code as the listing shows it: line breaks out, STRONG and EM tags
// written B and I, and no blank just inside a tag's brackets.
QString NormaliseSourceCode(const QString &code);

// `progress` hears the builder's progress texts ("...making tree 50%...").
SourceListing BuildColouredSourcePage(const QString &code, bool treeView, int indentStep,
                                      const std::function<void(const QString &)> &progress = {});
