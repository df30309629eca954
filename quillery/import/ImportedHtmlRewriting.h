// Rewriting of HTML that comes from outside before it becomes a book: link
// targets given by id become named anchors, pictures are copied into the
// book's work folder under new names, a cover gets a tag of bounded size, the
// style sheets a page links are gathered, and the classes of bold or italic
// span styles are read from a style sheet.
#pragma once

#include <QString>
#include <QStringList>

// Every element whose id a link of the text points to ("href=\"#id") loses the
// id and gets an anchor "<tagName name=id></tagName>" after its start tag.
// Link, picture and break tags keep theirs.
void AddNamesToIdAnchors(QString &text, const QString &tagName, bool noProgress, bool matchCase);

struct ImgTagOptions
{
    bool dropWithoutSource = false;
    bool dropMissing = false;
    bool dropWeb = false;
    bool dropWebWithId = false;
    bool noBrackets = false;
    bool matchCase = false;
    bool sourceOnly = false;
    // The folders a picture is taken from, with their subfolders; none: the
    // input file's folder and the book's work folder.
    QStringList folders;
};

// The book's tag for a picture tag: its picture copied into BookWorkFolder as
// `prefix` + the next number ("LwPic_" when empty), a GIF as PNG, with its
// size and layout attributes; empty when the picture is dropped. Only a file
// with a picture extension that loads as a picture is copied; any other local
// file counts as missing. A negative `counter` asks for a random name and
// stays as it is; otherwise it counts the pictures taken.
QString ArrangeImgTags(const QString &imgTag, qint32 &counter, const QString &prefix, const QString &pictureType,
                       const ImgTagOptions &options);

// The source picture copied (a GIF converted to PNG) to `destinationPath`,
// which becomes the path written, and a tag "<IMG style=\"WIDTH: w; HEIGHT: h\"
// src=...>" whose size keeps the picture's proportions within the maxima
// (0: no limit). Empty when the picture cannot be taken.
QString MakeSizedImgTag(const QString &sourcePath, QString &destinationPath, bool nameOnly, float maxWidth,
                        float maxHeight);

// The class names of the style sheet's rules whose block holds `declaration`
// ("font-weight:bold;"), from index 1 of `classes` (index 0 stays empty); with
// `spanOnly` only "span." rules, with `unique` none of `knownNames`.
void ReadCssSpanClasses(const QString &cssText, const QString &declaration, QStringList &classes, bool spanOnly,
                        bool unique, const QStringList &knownNames);

// Tells the user which linked style sheets (file names) a page's import could
// not find, and names the folder they are looked for in by name (CssFolder,
// made when it is missing).
void ReportMissingCssFiles(const QStringList &fileNames);
