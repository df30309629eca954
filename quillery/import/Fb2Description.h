// The DuredirBook description: its block of labelled lines, the description page
// and raw description beside the book, the book's author, title, series subtitle
// and annotation, and a first body title that only repeats them.
#pragma once

#include <QString>

// Fills Fb2DescriptionHtml, Fb2DescriptionPage, DescriptionHtml0File,
// CurrentBookAuthor, CurrentBookTitle, Fb2SequenceSubtitle and
// Fb2AnnotationHtml from the decoded (UTF-8 byte) book text, and writes the
// "Description.fb2" and "Description.html0" files into `workFolder`.
void BuildFb2DescriptionBlock(const QString &fb2Text, const QString &workFolder);

// The pieces of the block, each appending its lines to Fb2DescriptionHtml.
void AppendFb2PersonLines(const QString &text, const QString &role, bool setBookAuthor);
void AppendFb2DateLine(const QString &text);
void AppendFb2SequenceLine(const QString &text);
QString MakeFb2SequenceSubtitle(const QString &text);
// Rewrites the annotation element into the annotation span; sets Fb2AnnotationHtml.
void MakeFb2AnnotationSpan(QString &text);
void FormatDescriptionParagraphs(QString &html, const QString &label, QString &labelColor, QString &textColor);

// Deletes a first body title that only repeats CurrentBookAuthor or CurrentBookTitle.
void RemoveRepeatedBookTitle(QString &body);
// Puts the description page's block at the book's end-of-text mark.
void InsertFb2DescriptionIntoText(QString &html, bool markCentredParagraphs);
