/*
 * Supplies the view's fixed empty and welcome pages and manages this copy's temporary folder. The
 * view's page files alternate between two names in that folder.
 */
#include "verexa/core/ViewPages.h"

#include "verexa/core/FbLoading.h"
#include "verexa/core/VerexaDefinition.h"

#include <QDir>

namespace verexa {

QString EmptyPageText()
{
    return QStringLiteral("<HTML><BODY></BODY></HTML>");
}

QString WelcomePageText()
{
    return QStringLiteral("<HTML>") + CharsetMetaTagFor(QStringLiteral("windows-1251"))
           + QStringLiteral("<BODY STYLE=\"font-family: Tahoma; font-size:10pt; font-weight:bold; color:blue; "
                            "margin-top:60px; margin-left:2px; margin-right:2px\">\r\n")
           + QStringLiteral("<H2 align=center><FONT STYLE=\"font-size:18pt; color:black\">Verexa</FONT></H2>")
           + QStringLiteral("<DIV align=center><FONT STYLE=\"font-size:11pt; color:black\">Программа для "
                            "редактирования и валидации книг в формате Duredir Book</FONT></DIV><BR>")
           + QStringLiteral("<DIV align=center>Если Вы знакомы с программой - загружайте файл и начинайте "
                            "работать</DIV><BR>")
           + QStringLiteral("<DIV align=center>Если не знакомы - нажимайте F3, загружайте файлы в порядке их "
                            "нумерации и следуйте инструкциям красного цвета</DIV>")
           + QStringLiteral("<BR><BR><BR><H2 align=center><FONT STYLE=\"font-size:14pt; color:red\">Сохраняйте "
                            "книгу перед выходом: несохранённые правки будут потеряны</FONT></H2>")
           + QStringLiteral("</BODY></HTML>");
}

void DeleteViewTempFiles(bool recreate)
{
    // An empty path would make QDir the current directory, so without this check the working
    // folder would be deleted.
    if (!TempFolder.isEmpty())
        QDir(TempFolder).removeRecursively();
    // removeRecursively takes the folder itself and everything below it. Only the folder is
    // recreated, and only when asked.
    if (recreate)
        QDir().mkpath(TempFolder);
}

QString NextViewPagePath()
{
    const QString first = TempFolder + QStringLiteral("/Fb2SourceHtml.htm");
    // The new page never overwrites the page on show. While Fb2SourceHtml.htm is shown, the next
    // page is Fb2SourceHtml1.htm; from any other page, including the empty or welcome page, it is
    // Fb2SourceHtml.htm.
    return ViewPagePath == first ? TempFolder + QStringLiteral("/Fb2SourceHtml1.htm") : first;
}

} // namespace verexa
