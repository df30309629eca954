#include "platform/process/HelpPaneLinks.h"

#include "platform/files/ProgramFolder.h"
#include "platform/process/OutsidePrograms.h"

#include <QString>
#include <QStringList>

namespace {

bool NeverLoads(const QString &url)
{
    return url.isEmpty() || url.startsWith(u"http:///", Qt::CaseInsensitive)
        || url.startsWith(u"https:///", Qt::CaseInsensitive) || url.startsWith(u"ftp:///", Qt::CaseInsensitive)
        || url.contains(u"::{")
        || url.startsWith(u"res://", Qt::CaseInsensitive) || url.contains(u"about:blank", Qt::CaseInsensitive)
        || url.startsWith(u"\\\\");
}

} // namespace

void HtmlHelp_BeforeNavigate2(const QString &url, bool &cancel, bool &navigationCancelled)
{
    if (NeverLoads(url)) {
        cancel = true;
        navigationCancelled = true;
        return;
    }
    if (OpensInLibraryBrowser(url)) {
        cancel = true;
        navigationCancelled = true;
        // The browser takes its command line only with a scheme in small letters; a scheme means the
        // same in either case, so "HTTP://" is handed over as "http://".
        const qsizetype schemeEnd = url.indexOf(u':');
        StartOutsideProgram(ProgramFolder + QStringLiteral("/shelfrove"),
                            {url.left(schemeEnd).toLower() + url.mid(schemeEnd)});
    }
}

bool OpensInLibraryBrowser(const QString &url)
{
    // The library browser's panes show secure pages as well as plain ones.
    return url.startsWith(u"http://", Qt::CaseInsensitive) || url.startsWith(u"https://", Qt::CaseInsensitive)
        || url.startsWith(u"ftp://", Qt::CaseInsensitive);
}
