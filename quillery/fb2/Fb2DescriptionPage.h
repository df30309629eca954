// The export window's description page: the HTML of its four blocks, the
// annotation and history sub-blocks and the repeated author groups, built
// from the values the window gathered. Every value is escaped (Fb2EscapeXml), so a quote,
// an ampersand or a closing text-area tag in a value stays text.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct Fb2PageValues {
    QStringList fields = QStringList(31); // 0 genre ... 20 ISBN
    QStringList texts = QStringList(4);   // 0 annotation, 1 history, 2 custom information
    QList<QStringList> bookAuthors;       // first, middle, last name
    QList<QStringList> translators;       // first, middle, last name
    QList<QStringList> documentAuthors;   // first, middle, last name, nickname, e-mail
};

// Pixel measures of the page: labels, value fields, text areas, the genre button.
struct Fb2PageGeometry {
    int labelWidth = 110;
    int inputWidth = 200;
    int pageWidth = 320;
    int genreButtonWidth = 15;
};
// The measures for a page control of that width in twips.
Fb2PageGeometry Fb2PageGeometryFor(double headerWidthTw, double scrollBarWidthTw, double twipsPerPixelX);

// The page's pieces, kept by the window so that a collapsed block can be put
// back and read while it is not in the document. A header holds "minus.gif"
// while its block is expanded.
struct Fb2DescriptionPieces {
    QString titleInfoHeader, titleInfo;
    QString annotationHeader, annotation;
    QString documentInfoHeader, documentInfo;
    QString historyHeader, history;
    QString publishInfoHeader, publishInfo;
    QString customInfoHeader, customInfo;
};

// The author groups of one kind ("author", "translator", "docauthor"): one
// empty group with `templateGroup` (always for "author"), else one group per
// row. Fields carry the width attribute; no rows give "".
QString MakeAuthorInputsHtml(const QString &kind, bool templateGroup, const QList<QStringList> &rows, int inputWidth);

// Every piece with all blocks expanded; `genreDropIcon` is the path of the genre button's picture.
Fb2DescriptionPieces Fb2BuildDescriptionPieces(const Fb2PageValues &values, const Fb2PageGeometry &geometry,
                                               const QString &genreDropIcon);
// The whole page (UTF-8 declared) of the pieces.
QString Fb2DescriptionPageHtml(const Fb2DescriptionPieces &pieces, const Fb2PageGeometry &geometry);
