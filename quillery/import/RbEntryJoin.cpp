#include "quillery/import/RbEntryJoin.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/InstanceState.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/FileTypeDetection.h"
#include "quillery/import/PreformattedBlocks.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/TextFunctions.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

// Text taken out of its pages (`fileText` says how) becomes book HTML through
// the plain-text engine, as a book part. The engine writes its part in UTF-8;
// the part joins the pages in the input language's code page, which the
// joined book declares.
QString TextAsHtml(const QString &text, const QString &sourceExt, TxtFileText fileText)
{
    if (InstanceTempFolder.isEmpty())
        OpenBookWorkFolder();
    if (!FolderExists(InstanceTempFolder))
        CreateFolderPath(InstanceTempFolder);
    const QString textFile = InstanceTempFolder + QStringLiteral("/0000_005.txt");
    const QString htmlFile = InstanceTempFolder + QStringLiteral("/0000_005.html");
    QString html;
    if (WriteByteTextFile(textFile, text)) {
        ConvertTxtFileToHtml0(
            textFile, {.asBookPart = true, .partOutputPath = htmlFile, .sourceExt = sourceExt, .fileText = fileText});
        if (ReadByteTextFile(htmlFile, html))
            ConvertUtf8ToCodePage(html, GetInputCodePage1());
        else
            html.clear();
    }
    QFile::remove(textFile);
    QFile::remove(htmlFile);
    return html;
}

QString HtmlPageBody(QString text)
{
    const qsizetype headEnd = text.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive);
    if (headEnd >= 0) {
        text.remove(0, headEnd + 7);
    } else {
        const qsizetype body = text.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
        if (body >= 0)
            text.remove(0, body);
    }
    const qsizetype caret = text.indexOf(u'^');
    if (caret >= 0)
        text.remove(caret, 1);
    static const QRegularExpression pageTags(QStringLiteral("<html[^>]*>|</html[^>]*>|<body[^>]*>|</body>"),
                                             QRegularExpression::CaseInsensitiveOption);
    text.remove(pageTags);
    return text;
}

} // namespace

void RbJoinEntriesToHtml(const QStringList &entryFiles, const QString &outputPath, const QString &sourceExt)
{
    QString joined;
    // The text of the pages that are not HTML since the last HTML page: the
    // engine runs once for all of them, a blank line between two pages.
    QString textPages;
    bool holdsTextPages = false;
    TxtFileText textPagesText = TxtFileText::PageLines;
    const auto joinTextPages = [&] {
        if (!holdsTextPages)
            return;
        joined += TextAsHtml(textPages, sourceExt, textPagesText) + QLatin1String("<br>");
        textPages.clear();
        holdsTextPages = false;
        textPagesText = TxtFileText::PageLines;
    };
    for (const QString &entry : entryFiles) {
        QString text;
        if (!ReadByteTextFile(entry, text))
            text.clear();
        QFile::remove(entry);
        if (LooksLikeHtml(text, QString())) {
            joinTextPages();
            joined += HtmlPageBody(text) + QLatin1String("<br>");
            continue;
        }
        textPagesText = JoinedText(textPagesText, TakeTextOut(text, sourceExt));
        if (holdsTextPages)
            textPages += QLatin1String("\r\n\r\n");
        textPages += text;
        holdsTextPages = true;
    }
    joinTextPages();
    // The blanks of preformatted blocks are their text.
    RewriteOutsidePreformattedBlocks(joined, [](QString &stretch) {
        CollapseRepeated(stretch, QStringLiteral(" "), QString(), true);
        RemoveBlanksBetweenTags(stretch, false, true);
    });
    // A book that cannot be written shows up when the caller converts `outputPath`.
    static_cast<void>(
        WriteByteTextFile(outputPath, QStringLiteral("<html><body>") + joined + QStringLiteral("</body></html>")));
}
