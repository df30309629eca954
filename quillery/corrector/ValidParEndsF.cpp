/*
 * A modal dialog that edits the global ParagraphEndChars. One field holds the typed list, and a
 * second shows its resolved characters on demand. The buttons preview the list, restore the
 * default, cancel, or store the list together with its resolved form in ParagraphEndCharsResolved.
 */
#include "quillery/corrector/ValidParEndsF.h"

#include "platform/forms/FormPlacement.h"
#include "platform/forms/ModalSeam.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/find/FindReplaceFunctions.h"
#include "quillery/text/TextFunctions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace {

QString Resolved(QString text)
{
    // ConvertChrNotation works on the copy taken by value, so the caller's text is left as it is.
    ConvertChrNotation(text);
    return text;
}

QLineEdit *ListBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setFont(QFont(QStringLiteral("Times New Roman"), 12));
    return box;
}

QPushButton *Button(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    // With auto-default off, a focused button does not become the dialog's default, so Enter in a
    // field presses no button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

ValidParEndsWindow::ValidParEndsWindow(QWidget *parent)
    : QDialog(parent),
      GoodParEndsT(ListBox(this, "GoodParEndsT")),
      GoodParEndsViewT(ListBox(this, "GoodParEndsViewT")),
      PreviewB(Button(this, "PreviewB", "preview")),
      DefaultB(Button(this, "DefaultB", "default")),
      CancelB(Button(this, "CancelB", "cancel")),
      DoneB(Button(this, "DoneB", "done"))
{
    setObjectName(QStringLiteral("ValidParEndsF"));
    setWindowTitle(QStringLiteral("good paragraph ends"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(GoodParEndsT, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("symbol preview"), this), 1, 0, 1, 4);
    grid->addWidget(GoodParEndsViewT, 2, 0, 1, 4);
    grid->addWidget(PreviewB, 3, 0);
    grid->addWidget(DefaultB, 3, 1);
    grid->addWidget(CancelB, 3, 2);
    grid->addWidget(DoneB, 3, 3);
    // The preview field stays empty until preview or default is pressed.
    GoodParEndsT->setText(ParagraphEndChars);
    connect(PreviewB, &QPushButton::clicked, this, &ValidParEndsWindow::RefreshSymbolPreview);
    connect(DefaultB, &QPushButton::clicked, this, [this] {
        // The default is written to the global at once, so a later cancel keeps it.
        ParagraphEndChars = DefaultParagraphEndChars;
        GoodParEndsT->setText(ParagraphEndChars);
        RefreshSymbolPreview();
    });
    connect(CancelB, &QPushButton::clicked, this, &QDialog::reject);
    connect(DoneB, &QPushButton::clicked, this, [this] {
        ParagraphEndChars = GoodParEndsT->text();
        ParagraphEndCharsResolved = Resolved(ParagraphEndChars);
        accept();
    });
}

void ValidParEndsWindow::RefreshSymbolPreview()
{
    QString preview;
    // Each resolved character follows one blank, and TrimBlanks drops the first blank: ".!?" gives
    // ". ! ?".
    for (const QChar c : Resolved(GoodParEndsT->text()))
        preview += QLatin1Char(' ') + c;
    GoodParEndsViewT->setText(TrimBlanks(preview));
}

void ShowValidParEndsF(QWidget *placeAt)
{
    ValidParEndsWindow window;
    // The dialog has no parent; it is moved to placeAt's position before KeepClearOfToolWindows
    // runs.
    if (placeAt)
        window.move(placeAt->pos());
    KeepClearOfToolWindows(&window);
    ShowModal(&window);
}
