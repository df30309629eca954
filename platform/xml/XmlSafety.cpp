#include "platform/xml/XmlSafety.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <libxml/parserInternals.h>

#include <mutex>

namespace {

QString allowedFolder; // canonical, empty when nothing may be read
xmlExternalEntityLoader defaultLoader = nullptr;

QString localPathOf(const char *url)
{
    const QString text = QString::fromUtf8(url);
    if (text.startsWith(QLatin1String("file:")))
        return QUrl(text).toLocalFile();
    if (text.contains(QLatin1String("://")))
        return {};
    // A file's own name may hold "%": read as it stands when it names a file; else as the escaped
    // form the parser makes of a reference.
    if (QFileInfo::exists(text))
        return text;
    return QUrl::fromPercentEncoding(text.toUtf8());
}

xmlParserInputPtr guardedLoader(const char *url, const char *id, xmlParserCtxtPtr context)
{
    if (url && !allowedFolder.isEmpty()) {
        const QString canonical = QFileInfo(localPathOf(url)).canonicalFilePath();
        if (!canonical.isEmpty() && canonical.startsWith(allowedFolder + QLatin1Char('/')))
            return defaultLoader(canonical.toUtf8().constData(), id, context);
    }
    (void)context;
    return nullptr;
}

} // namespace

void InstallXmlEntityGuard()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        defaultLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(guardedLoader);
    });
}

XmlFolderAllowance::XmlFolderAllowance(const QString &folder) : previous_(allowedFolder)
{
    InstallXmlEntityGuard();
    allowedFolder = QFileInfo(folder).canonicalFilePath();
}

XmlFolderAllowance::~XmlFolderAllowance()
{
    allowedFolder = previous_;
}
