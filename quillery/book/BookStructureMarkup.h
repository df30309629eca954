// The book dialect of the working ".html0" document: the identifiers and exact
// start strings of every book element, and builders that write each element in
// its one canonical form. String-level code searches for these forms exactly
// (upper-case tag names, lower-case attribute names, simple values unquoted),
// so writers must produce them as given here.
//
// "Text" arguments are inline HTML (characters, B, I, FONT, A, IMG, entities)
// and are written as they are; plain values that go into attributes are quoted
// and escaped where they need it.
#pragma once

#include <QString>
#include <QStringList>

namespace BookMarkup {

// ---- Identifiers (getElementsByName / getElementById) ----
inline const QString BookAuthorId = QStringLiteral("BookAuthor");
inline const QString BookTitleId = QStringLiteral("BookTitle");
inline const QString TitleId = QStringLiteral("title");
inline const QString FormerTitleId = QStringLiteral("former_title");
inline const QString SubtitleId = QStringLiteral("subtitle");
inline const QString EpigraphId = QStringLiteral("epigraph");
inline const QString CiteId = QStringLiteral("cite");
inline const QString VerseId = QStringLiteral("verse");
inline const QString TextAuthorId = QStringLiteral("txtaut");
inline const QString AnnotationId = QStringLiteral("annotation");
inline const QString NoteBlockId = QStringLiteral("NoteBlock");
inline const QString ContentsId = QStringLiteral("BCONTENTS");
inline const QString SignatureId = QStringLiteral("LWSIGN");
inline const QString SectionStartId = QStringLiteral("FbSection");
inline const QString SectionEndId = QStringLiteral("FbSectionEnd");
inline const QString Fb2TextEndId = QStringLiteral("FB2TEXTEND");
inline const QString Fb2DescriptionId = QStringLiteral("Fb2Description");
inline const QString KeepBrId = QStringLiteral("KeepBr");
inline const QString LastParagraphId = QStringLiteral("LastPar");
inline const QString FirstParagraphId = QStringLiteral("FirstPar");

// ---- Exact start strings found by string-level code ----
inline const QString BookAuthorStart = QStringLiteral("<H2 id=BookAuthor");
inline const QString BookTitleStart = QStringLiteral("<H2 id=BookTitle");
inline const QString TitleStart = QStringLiteral("<SPAN id=title>");
inline const QString FormerTitleStart = QStringLiteral("<SPAN id=former_title>");
inline const QString SubtitleStart = QStringLiteral("<SPAN id=subtitle>");
inline const QString EpigraphStart = QStringLiteral("<SPAN id=epigraph>");
inline const QString CiteStart = QStringLiteral("<SPAN id=cite>");
inline const QString VerseStart = QStringLiteral("<SPAN id=verse>");
inline const QString TextAuthorStart = QStringLiteral("<SPAN id=txtaut>");
inline const QString AnnotationStart = QStringLiteral("<SPAN id=annotation>");
inline const QString NoteBlockStart = QStringLiteral("<SPAN id=NoteBlock>");
inline const QString ContentsStart = QStringLiteral("<SPAN id=BCONTENTS>");
inline const QString SignatureStart = QStringLiteral("<SPAN id=LWSIGN>");
inline const QString Fb2DescriptionStart = QStringLiteral("<SPAN id=Fb2Description>");
inline const QString ParagraphStart = QStringLiteral("<DIV align=justify>");
inline const QString CenteredStart = QStringLiteral("<DIV align=center>");
inline const QString EmptyLine = QStringLiteral("<BR>");
inline const QString KeptLineBreak = QStringLiteral("<BR id=KeepBr>");
inline const QString PageBreak = QStringLiteral("<HR>");
inline const QString HiddenSectionStart = QStringLiteral("<SPAN id=FbSection></SPAN>");
inline const QString HiddenSectionEnd = QStringLiteral("<SPAN id=FbSectionEnd></SPAN>");
inline const QString Fb2TextEnd = QStringLiteral("<SPAN id=FB2TEXTEND></SPAN>");
inline const QString PageEnd = QStringLiteral("</BODY></HTML>");

// The structure start tags in the order NormalizeStructureTagCase writes them.
QStringList CanonicalStartTags();

// The identifiers of the container elements (the global SpecialElementIds).
QStringList ContainerIds();

// Anchor-name prefixes the program does not keep in global settings.
inline const QString NoteAnchorPrefix = QStringLiteral("uBmk_");
inline const QString RandomAnchorPrefix = QStringLiteral("aRan_");
inline const QString RandomPicturePrefix = QStringLiteral("pRnd_");
inline const QString JoinedPartAnchorPrefix = QStringLiteral("_Lw_Joined_");

// ---- Builders ----
// An indented justified paragraph (the indent is ParagraphIndent); a dialogue
// line adds "-&nbsp;" after the indent.
QString Paragraph(const QString &text);
QString DialogueParagraph(const QString &text);
QString CenteredLine(const QString &text);
// A centred picture: the path goes into the src attribute, quoted when needed.
QString PictureLine(const QString &picturePath);

// The two headings of the book; `bold` as the editor writes them (importers leave it out).
QString BookAuthorHeading(const QString &text, bool bold = true);
QString BookTitleHeading(const QString &text, bool bold = true);
QString Title(const QString &text);
QString FormerTitle(const QString &text);
QString Subtitle(const QString &text);

// Containers: `paragraphs` is their inner HTML (indented paragraphs; for a verse
// its lines with "<BR>" between stanzas); `textAuthor` an optional TextAuthor().
QString Epigraph(const QString &paragraphs, const QString &textAuthor = {});
QString Verse(const QString &lines, const QString &textAuthor = {});
QString Cite(const QString &paragraphs, const QString &textAuthor = {});
QString TextAuthor(const QString &text);
QString Annotation(const QString &paragraphs);
QString NoteBlock(const QString &notes);

// The contents block and its entries (linked to the chapter anchors "lwn__" + number).
QString ContentsEntry(int number, const QString &caption);
QString Contents(const QString &heading, const QString &entries);
// The chapter anchor the plain-text import puts before a title.
QString ChapterAnchor(int number);

// The closing paragraph, and the only paragraph of a new empty book.
QString LastParagraph();
QString FirstParagraph();

// A visible section mark: indent 5 × level pixels, the level's colour (red and
// no indent for a negative level), the text "‹section› level: N" or for an end
// mark "‹/section› level: N".
QString VisibleSectionMark(int level, bool isEnd);

QString Fb2Description(const QString &descriptionHtml);

} // namespace BookMarkup
