/*
 * Runs the downloader settings dialog. The constructor builds the boxes and the grid, connects the
 * three buttons and fills the boxes from the shared downloader settings through Form_Load. Typed
 * text stays in the boxes until ok_Click checks the output folder, writes every box back through
 * StoreBoxes and then sets the hide flag. BrowseB_Click and default_Click write to the settings at
 * once. The one instance lives in g_downSet, which DownSet hands out and UnloadDownSet ends.
 */
#include "shelfrove/downloader/DownSet.h"

#include "platform/forms/BrowseForFolder.h"
#include "platform/forms/SingleWindow.h"
#include "shelfrove/engine/DownloaderSettings.h"
#include "shelfrove/engine/FsoFileOperations.h"
#include "quillery/windows/MsgForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// Holds the dialog's single instance: DownSet asks it for the dialog, and UnloadDownSet asks only
// for one that already exists.
SingleWindow<DownSetDialog> g_downSet;

// The number of password characters the password box is made wide enough to show.
constexpr int PasswordDots = 16;

QLabel *Label(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

} // namespace

DownSetDialog::DownSetDialog()
{
    // The dialog is deleted when it closes, so closing with the close box drops whatever was typed
    // but not stored.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Downloader Settings"));
    // These starting texts are placeholders; Form_Load, run at the end of the constructor,
    // overwrites each box with its stored setting.
    OutPathB = new QLineEdit(QStringLiteral("output path"), this);
    OutPathB->setToolTip(QStringLiteral("directory to save downloaded files"));
    BrowseB = new QPushButton(QStringLiteral("browse"), this);
    BrowseB->setToolTip(QStringLiteral("browse output directory"));
    ServerTypeB = new QComboBox(this);
    // The item order is the stored proxy type: index 0 is "No Proxy" and 3 is "SOCKS5 Proxy", and
    // both Form_Load and StoreBoxes use index and type one to one.
    ServerTypeB->addItems({QStringLiteral("No Proxy"), QStringLiteral("Normal Proxy"), QStringLiteral("SOCKS4 Proxy"),
                           QStringLiteral("SOCKS5 Proxy")});
    ProxyB = new QLineEdit(QString::fromLatin1(DefaultProxyHost), this);
    PortB = new QLineEdit(QStringLiteral("80"), this);
    UserNameB = new QLineEdit(QStringLiteral("user name"), this);
    PasswordB = new QLineEdit(this);
    PasswordB->setEchoMode(QLineEdit::Password);
    // Room for the dots of a password of common length (and the field's frame and margins); a longer one
    // scrolls inside the field.
    const QChar dot(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, PasswordB));
    // For example, 16 dots of 7 pixels each give a minimum width of 16·7 + 12 = 124 pixels.
    PasswordB->setMinimumWidth(PasswordB->fontMetrics().horizontalAdvance(QString(PasswordDots, dot)) + 12);
    HideWin = new QCheckBox(QStringLiteral("hide  window"), this);
    HideWin->setToolTip(QStringLiteral("hide downloader window when downloading"));
    defaultB = new QPushButton(QStringLiteral("default"), this);
    defaultB->setToolTip(QStringLiteral("restore default settings"));
    ok = new QPushButton(QStringLiteral("ok"), this);
    ok->setToolTip(QStringLiteral("accept current settings"));
    // With autoDefault off on all three buttons, pressing Enter in a text box presses none of
    // them.
    ok->setAutoDefault(false);
    defaultB->setAutoDefault(false);
    BrowseB->setAutoDefault(false);

    // The grid has five columns. Row 0 puts the output path across columns 1 to 3 next to browse.
    // Rows 2 and 3 pair proxy with port and username with password. Row 4 holds the hide box on
    // the left and default and ok on the right.
    auto *grid = new QGridLayout(this);
    QLabel *outLabel = Label(QStringLiteral("output directory"), this);
    outLabel->setToolTip(QStringLiteral("directory to save downloaded files"));
    grid->addWidget(outLabel, 0, 0);
    grid->addWidget(OutPathB, 0, 1, 1, 3);
    grid->addWidget(BrowseB, 0, 4);
    grid->addWidget(Label(QStringLiteral("server type"), this), 1, 0);
    grid->addWidget(ServerTypeB, 1, 1);
    grid->addWidget(Label(QStringLiteral("proxy"), this), 2, 0);
    grid->addWidget(ProxyB, 2, 1);
    grid->addWidget(Label(QStringLiteral("port"), this), 2, 2);
    grid->addWidget(PortB, 2, 3);
    grid->addWidget(Label(QStringLiteral("username"), this), 3, 0);
    grid->addWidget(UserNameB, 3, 1);
    grid->addWidget(Label(QStringLiteral("password"), this), 3, 2);
    grid->addWidget(PasswordB, 3, 3);
    grid->addWidget(HideWin, 4, 0, 1, 2);
    grid->addWidget(defaultB, 4, 3);
    grid->addWidget(ok, 4, 4);

    connect(BrowseB, &QPushButton::clicked, this, &DownSetDialog::BrowseB_Click);
    connect(defaultB, &QPushButton::clicked, this, &DownSetDialog::default_Click);
    connect(ok, &QPushButton::clicked, this, &DownSetDialog::ok_Click);
    // Runs last because it writes into every box, so all of them must exist.
    Form_Load();
}

void DownSetDialog::Form_Load()
{
    OutPathB->setText(DownOutPath);
    // A stored type outside 0..3 is shown as "No Proxy"; for example, a stored 7 selects index 0.
    ServerTypeB->setCurrentIndex(DownProxyType >= 0 && DownProxyType <= 3 ? DownProxyType : 0);
    ProxyB->setText(DownProxyHost);
    PortB->setText(DownProxyPort);
    UserNameB->setText(DownProxyUser);
    PasswordB->setText(DownProxyPassword);
    HideWin->setChecked(SwitchOn(DownHideWindow));
}

void DownSetDialog::BrowseB_Click()
{
    const QString folder = BrowseForFolder(QStringLiteral("Choose output path for downloaded files"), nullptr);
    // An answer of "0" from BrowseForFolder leaves both the box and the setting as they were.
    if (folder == QLatin1String("0"))
        return;
    // A folder that does not exist is refused with a message before anything changes.
    if (!FsoFolderExists(folder)) {
        MyMsgBox(QStringLiteral("Error\r\nThe path was not chosen"));
        return;
    }
    // The folder is stored at once, not only shown, so it stays chosen even if the dialog is then
    // closed without ok.
    DownOutPath = folder;
    OutPathB->setText(folder);
}

void DownSetDialog::StoreBoxes()
{
    // Copies every box except the hide flag, which ok_Click sets itself. Each text is taken as
    // typed; the port gets no check here.
    DownOutPath = OutPathB->text();
    // The engine knows the types 0 to 3 only; anything else would send plain requests to the proxy host.
    const int type = ServerTypeB->currentIndex();
    DownProxyType = type >= 0 && type <= 3 ? type : 0;
    DownProxyHost = ProxyB->text();
    DownProxyPort = PortB->text();
    DownProxyUser = UserNameB->text();
    DownProxyPassword = PasswordB->text();
}

void DownSetDialog::default_Click()
{
    // The engine's own defaults, the hide flag unticked among them.
    SetDefaultDownloaderSettings();
    // Reloads the boxes so they show the defaults just set. Those defaults are already stored,
    // before any ok.
    Form_Load();
}

void DownSetDialog::ok_Click()
{
    // Every download would be fetched whole and then fail to reach a missing folder, and an empty or relative
    // path would name the root or a folder of wherever the program was started: such a folder is refused as
    // "browse" refuses it, and nothing typed is taken until the box names one that is there.
    const QString outPath = OutPathB->text();
    if (!IsDownloadFolderPath(outPath) || !FsoFolderExists(outPath)) {
        // Picks the most specific reason. An empty box says no folder is given, then a path
        // IsDownloadFolderPath rejects is "not a whole path", and otherwise the whole path simply
        // does not exist.
        QString why = QStringLiteral("no such folder: ") + outPath;
        if (outPath.isEmpty())
            why = QStringLiteral("no folder is given");
        else if (!IsDownloadFolderPath(outPath))
            why = QStringLiteral("not a whole path: ") + outPath;
        MyMsgBox(QStringLiteral("Error\r\nThe path was not chosen\r\n") + why);
        // Focus and a full selection go back to the path box so it can be retyped; the dialog
        // stays open.
        OutPathB->setFocus();
        OutPathB->selectAll();
        return;
    }
    // This is the only place typed proxy and path text reaches the settings. The hide flag follows
    // as 1 or 0.
    StoreBoxes();
    DownHideWindow = HideWin->isChecked() ? 1 : 0;
    close();
}

DownSetDialog *DownSet()
{
    return g_downSet.instance();
}

void UnloadDownSet()
{
    // Only a dialog that already exists is closed and deleted; with none there is nothing to do.
    if (DownSetDialog *dialog = g_downSet.existing()) {
        dialog->close();
        delete dialog;
    }
}
