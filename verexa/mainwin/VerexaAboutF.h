#pragma once

#include <QDialog>

namespace verexa {

// The about box; loading it plays its sound.
class VerexaAboutWindow : public QDialog
{
    Q_OBJECT

public:
    explicit VerexaAboutWindow(QWidget *parent = nullptr);
};

} // namespace verexa
