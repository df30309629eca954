#pragma once

#include <QWidget>

class HtmlView;

namespace Shelfrove {
// Whether help pages are shown in Russian: 0 false, -1 true (a browser setting).
inline qint16 HelpInRussian = 0;
} // namespace Shelfrove

// Shelfrove's help window: one local help page in the suite's own HTML view.
class HelpFormWindow : public QWidget
{
    Q_OBJECT
public:
    HelpFormWindow();
    HtmlView *HelpPane = nullptr;
};

// The help window's instance when one is open, else nullptr.
HelpFormWindow *HelpForm();

// Shows the Russian or English page as the interface language says, with the caption, and the width and height
// in twips (0 keeps the size). A missing page shows a message in the page's language and no window.
void Show_CurrentHelp(const QString &russianPage, const QString &englishPage, const QString &caption, float width,
                      float height);
