/*
 * Builds a small dialog whose two fields start with the main window's page size. apply reads the
 * typed pixels back, turns them into a client size with the same metrics, and resizes the main
 * window.
 */
#include "quillery/readerwin/UserSizeWindow.h"

#include "quillery/find/VbNumber.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The leading number of a field, whole with halves to even, in the 16-bit range; 0 when none.
int TypedPixels(const QString &text)
{
    // Text that gives no number, or a number outside -32768..32767 such as 40000, becomes 0.
    int value = 0;
    if (!RoundToInt32(LeadingNumber(text), value) || value < -32768 || value > 32767)
        return 0;
    return value;
}

QLineEdit *Row(QWidget *parent, const QString &caption, int top)
{
    (new QLabel(caption, parent))->setGeometry(4, top + 3, 62, 16);
    auto *box = new QLineEdit(parent);
    // Three characters allow at most 999 pixels, or -99.
    box->setMaxLength(3);
    box->setGeometry(66, top, 36, 20);
    (new QLabel(QStringLiteral("px"), parent))->setGeometry(104, top + 3, 14, 16);
    return box;
}

} // namespace

QSize BookPageForClient(const QSize &client, const BookPageMetrics &m)
{
    // Example: an 800 x 600 client with a 20-pixel status bar and a 10-pixel margin gives an 800 x
    // 560 page, and ClientForBookPage turns that back into 800 x 600.
    return {client.width(), client.height() - m.statusHeight - 2 * m.viewTopMargin};
}

QSize ClientForBookPage(const QSize &page, const BookPageMetrics &m)
{
    return {page.width(), page.height() + m.statusHeight + 2 * m.viewTopMargin};
}

UserSizeWindow::UserSizeWindow(QWidget *main, const BookPageMetrics &m, QWidget *parent)
    : QDialog(parent)
    , mainWindow(main)
    , metrics(m)
{
    setWindowTitle(QStringLiteral(" book size"));
    // The client area is 1800 x 1020 twips.
    WidthT = Row(this, QStringLiteral("book width"), 4);
    HeightT = Row(this, QStringLiteral("book height"), 26);
    ApplyB = new QPushButton(QStringLiteral("apply"), this);
    ApplyB->setGeometry(4, 48, 56, 18);
    CancelB = new QPushButton(QStringLiteral("cancel"), this);
    CancelB->setGeometry(62, 48, 56, 18);
    setFixedSize(120, 68);
    // Without a main window the fields stay empty, and apply only closes the dialog.
    if (mainWindow) {
        const QSize page = BookPageForClient(mainWindow->size(), metrics);
        WidthT->setText(QString::number(page.width()));
        HeightT->setText(QString::number(page.height()));
    }
    connect(ApplyB, &QPushButton::clicked, this, &UserSizeWindow::apply);
    connect(CancelB, &QPushButton::clicked, this, &QDialog::reject);
}

void UserSizeWindow::apply()
{
    const QSize page(TypedPixels(WidthT->text()), TypedPixels(HeightT->text()));
    if (mainWindow) {
        // The window is restored first, so the new size applies to a normal window rather than a
        // maximised one.
        if (mainWindow->isMaximized())
            mainWindow->showNormal();
        // expandedTo keeps the request non-negative: a typed height of -99, with a 20-pixel status
        // bar and a 10-pixel margin, gives -59, which is raised to 0.
        mainWindow->resize(ClientForBookPage(page, metrics).expandedTo(QSize(0, 0)));
    }
    accept();
}
