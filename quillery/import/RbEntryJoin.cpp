#include "quillery/import/RbEntryJoin.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceCounter.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/import/ConvertTxtFileToHtml0.h"
#include "quillery/import/FileTypeDetection.h"
#include "quillery/import/HtmlToPlainText.h"
#include "quillery/text/HtmlTextRewriters.h"
#include "quillery/text/TextFunctions.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// A page that is not HTML becomes book HTML through the plain-text engine.
QString TextPageAsHtml(QString text)
{
    HtmlToPlainText(text, false, false, false);
    if (BookWorkFolder.isEmpty() || InstanceTempFolder.isEmpty())
        OpenBookWorkFolder();
    if (!FolderExists(InstanceTempFolder))
        CreateFolderPath(InstanceTempFolder);
    const QString textFile = InstanceTempFolder + QStringLiteral("/0000_005.txt");
    const QString htmlFile = InstanceTempFolder + QStringLiteral("/0000_005.html");
    QString html;
    if (WriteByteTextFile(textFile, text)) {
        ConvertTxtFileToHtml0(textFile, QString(), true, htmlFile, false, false);
        if (!ReadByteTextFile(htmlFile, html))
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

void RbJoinEntriesToHtml(const QStringList &entryFiles, const QString &outputPath)
{
    QString joined;
    for (const QString &entry : entryFiles) {
        QString text;
        if (!ReadByteTextFile(entry, text))
            text.clear();
        QFile::remove(entry);
        joined += LooksLikeHtml(text, QString()) ? HtmlPageBody(text) : TextPageAsHtml(text);
        joined += QLatin1String("<br>");
    }
    CollapseRepeated(joined, QStringLiteral(" "), QString(), true);
    RemoveBlanksBetweenTags(joined, false, true);
    // A book that cannot be written shows up when the caller converts `outputPath`.
    static_cast<void>(
        WriteByteTextFile(outputPath, QStringLiteral("<html><body>") + joined + QStringLiteral("</body></html>")));
}
