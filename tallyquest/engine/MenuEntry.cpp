/*
 * Builds the context-menu script page and its settings entry. The page text runs the program in
 * ProgramFolder with the selected text appended. WriteMenuScriptPage writes the page only when it
 * is absent. RegisterIeMenuEntry writes both menu values only when IeMenuEntryNeedsUpdate finds
 * that either one differs.
 */
#include "tallyquest/engine/MenuEntry.h"

#include "platform/codepage/OwnText.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/SafeFileWrite.h"
#include "platform/registry/Registry.h"
#include "tallyquest/engine/TallyquestGlobals.h"

#include <QFileInfo>
#include <QString>

namespace {

constexpr int MenuContexts = 48; // offered on a text selection and on a link

} // namespace

QString MenuScriptPagePath()
{
    return ProgramFolder + QStringLiteral("/Tallyquest.htm");
}

QString MenuScriptPageText()
{
    // The program path is placed inside the script's string, followed by a space and the selected
    // text.
    const QString program = ProgramFolder + QStringLiteral("/tallyquest");
    return QStringLiteral("<script language=\"JSCRIPT\">") + CrLf
           + QStringLiteral("var Txt=external.menuArguments.document.selection.createRange().text;") + CrLf
           + QStringLiteral("var ws = new ActiveXObject(\"WScript.Shell\");") + CrLf
           + QStringLiteral("ws.run(\"") + program + QStringLiteral("\" + ' ' + Txt);") + CrLf
           + QStringLiteral("</SCRIPT>");
}

void WriteMenuScriptPage()
{
    const QString path = MenuScriptPagePath();
    // An existing page is kept as it is, even if its embedded program path no longer matches
    // ProgramFolder.
    if (QFileInfo::exists(path))
        return;
    // A page that cannot be written leaves the entry without a working page; the program starts anyway.
    (void)WriteFileSafely(path, EncodeOwnText(MenuScriptPageText()));
}

bool IeMenuEntryNeedsUpdate()
{
    const QString store = QString::fromLatin1(MenuExtensionStore);
    const QString section = QString::fromLatin1(MenuExtensionSection);
    const QString page = GetSetting(store, section, QString::fromLatin1(MenuDefaultValue));
    // The page path is compared without case; the contexts value must equal the text "48" exactly.
    if (page.toLower() != MenuScriptPagePath().toLower())
        return true;
    return GetSetting(store, section, QString::fromLatin1(MenuContextsValue)) != QString::number(MenuContexts);
}

void RegisterIeMenuEntry()
{
    // Both values are rewritten together, and only when one of them is off, so repeated starts
    // leave matching settings alone.
    if (!IeMenuEntryNeedsUpdate())
        return;
    const QString store = QString::fromLatin1(MenuExtensionStore);
    const QString section = QString::fromLatin1(MenuExtensionSection);
    SaveSetting(store, section, QString::fromLatin1(MenuDefaultValue), MenuScriptPagePath());
    SaveSetting(store, section, QString::fromLatin1(MenuContextsValue), QString::number(MenuContexts));
}
