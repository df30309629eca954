#pragma once

// The colour picker: a list of targets over the swatch grid; every press on a
// swatch applies its colour to the chosen target at once and the window stays
// open. Each program gives its own targets, palette file, apply step and help.

#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QPushButton;
class SwatchGrid;

struct ColourPickerSetup
{
    QStringList targets;
    QString firstTarget;
    QString tablePath;
    std::function<void(const QString &target, const QString &colourText)> apply;
    std::function<void()> help; // no help button without it
    std::function<void()> closed;
};

class ColourPickerWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ColourPickerWindow(const ColourPickerSetup &setup, QWidget *parent = nullptr);

    QComboBox *SetColorForB;
    QPushButton *HelpB = nullptr;
    SwatchGrid *grid;

    // Next to `mainWindow`'s right edge when it fits on the screen; otherwise where it is.
    void placeBeside(const QWidget *mainWindow);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ColourPickerSetup setup;
};
