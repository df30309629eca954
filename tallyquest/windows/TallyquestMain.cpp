#include "tallyquest/windows/TallyquestMain.h"

#include "platform/files/ProgramFolder.h"
#include "platform/forms/ModalSeam.h"
#include "tallyquest/engine/InstanceChannel.h"
#include "tallyquest/engine/MenuEntry.h"
#include "tallyquest/engine/TallyquestGlobals.h"
#include "tallyquest/windows/TallyquestF.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QString>
#include <QStringList>

namespace {

// Copies of one program file share a channel: the program file is "tallyquest" in the program folder.
QString ChannelName()
{
    const QString programFile = ProgramFileFolder() + QStringLiteral("/tallyquest");
    const QString canonical = QFileInfo(programFile).canonicalFilePath();
    return InstanceChannelName(canonical.isEmpty() ? programFile : canonical);
}

} // namespace

QString TallyquestUsageText()
{
    return QStringList {QStringLiteral("Tallyquest usage"), QStringLiteral("1. Press the button with the folder image"),
                        QStringLiteral("2. In the \"Settings\" window, add the dirs to be searched using \"add\" button"),
                        QStringLiteral("3. Close \"Settings\" window"), QStringLiteral("4. Close \"Tallyquest\" window"),
                        // No browser here offers the context-menu entry: the words come on the command line.
                        QStringLiteral("5. Start Tallyquest with the words to look for: tallyquest Winter Road")}
        .join(QLatin1Char('\r'));
}

void ClosePreviousInstance()
{
    CloseRunningCopy(ChannelName());
}

void Main(const QStringList &arguments)
{
    const QString text = arguments.join(QLatin1Char(' '));
    ClosePreviousInstance();
    InitTallyquestGlobals();
    WriteMenuScriptPage();
    TallyquestForm *window = TallyquestF();
    new InstanceListener(
        ChannelName(), [window](std::function<void()> closed) { window->CloseAsUser(std::move(closed)); }, window);
    window->FindWhatB->setText(text);
    window->show();
    if (text.isEmpty() && !QFileInfo::exists(SettingsFile)) {
        // The message box shows its lines on lines of their own.
        ShowSystemMessage(TallyquestUsageText().replace(QLatin1Char('\r'), QLatin1Char('\n')),
                          QStringLiteral("Tallyquest"));
    }
}
