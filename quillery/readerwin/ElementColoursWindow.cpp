/*
 * A dialog for the colours of book elements, with an HTML preview built from the current colour
 * settings. ElementColourKinds ties each radio option to a settings global, an element id in the
 * preview and a default colour. A swatch press writes the checked option's global and rebuilds the
 * preview file. Clicking an option selects its element in the preview and shows its colour. Cancel
 * puts back the colours saved at opening, while Done keeps the globals as they stand. The preview
 * file is removed when the dialog ends and again on destruction.
 */
#include "quillery/readerwin/ElementColoursWindow.h"

#include "platform/files/SafeFileWrite.h"
#include "platform/forms/TextFit.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/HtmlStyle.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/readerwin/SwatchGrid.h"
#include "quillery/windows/MsgForm.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

namespace {

// The sample texts of the preview, one set for each interface language. The array sizes match the
// counts passed to Lines below.
struct Samples
{
    const char *author, *title, *annotation, *part;
    const char *epigraph[4];
    const char *source;
    const char *verse[4];
    const char *cite[2];
};

const Samples English {
    "Marta Ellington",
    "The Lantern Keeper",
    "A short novel about the keeper of a mountain lighthouse and the travellers he guides through one long winter.",
    "BOOK ONE",
    {"The road is long, the night is cold,", "the lamp is small, the wind is bold;",
     "yet every step the traveller takes", "is lit by someone who still wakes."},
    "From an old road song",
    {"Snow on the pass and snow on the pine,", "the kettle sings by the window line,",
     "a knock at the door, a voice in the gale,", "the keeper rises and lights the trail."},
    {"\"A light that waits is worth two that wander.\"", "The keeper's grandmother"},
};

const Samples Russian {
    "Марта Эллингтон",
    "Хранитель фонаря",
    "Небольшая повесть о смотрителе горного маяка и путниках, которых он проводит через долгую зиму.",
    "Часть первая",
    {"Дорога длинна, и ночь холодна,", "мала лампада, а буря сильна;", "но каждый шаг, что путник прошёл,",
     "освещён тем, кто глаз не смежил."},
    "Из старой дорожной песни",
    {"Снег на перевале, снег на сосне,", "чайник поёт у окна в тишине,", "стук в дверь, и голос сквозь вой пурги,",
     "смотритель встаёт и зажигает огни."},
    {"«Свет, который ждёт, стоит двух, что бродят».", "Бабушка смотрителя"},
};

// The id lets SelectElementInPreview find the span with getElementById. The colour is an inline
// style, which is also where it is read back from.
QString Span(const char *id, const QString &colour, const QString &content)
{
    return QStringLiteral("<SPAN id=%1 style=\"COLOR: %2\">%3</SPAN>").arg(QLatin1String(id), colour, content);
}

// An empty line whose height is the given percentage, spacing the blocks apart.
QString Gap(int percent)
{
    return QStringLiteral("<BR style=\"line-height: %1%\">").arg(percent);
}

// One justified block per line; count must not exceed the array's size.
QString Lines(const char *const *lines, int count)
{
    QString html;
    for (int i = 0; i < count; ++i)
        html += QStringLiteral("<DIV align=justify>") + QString::fromUtf8(lines[i]) + QStringLiteral("</DIV>");
    return html;
}

// Centred bold text at an HTML font size of 1..7.
QString Centred(int size, const char *text)
{
    return QStringLiteral("<DIV align=center><B><FONT size=%1>%2</FONT></B></DIV>").arg(size).arg(QString::fromUtf8(text));
}

} // namespace

const std::vector<ElementColourKind> &ElementColourKinds()
{
    // Built once, on the first call. The order fixes the order of the radio buttons and the
    // indexes into saved and options; the first four go in the left column.
    static const std::vector<ElementColourKind> kinds {
        {"book author", "BookAuthor", &BookAuthorColor, "#ff0000"},
        {"book title", "BookTitle", &BookTitleColor, "#B90000"},
        {"title", "title", &TitleColor, "#001950"},
        {"subtitle", "subtitle", &SubtitleColor, "#007373"},
        {"epigraph", "epigraph", &EpigraphColor, "#0000CD"},
        {"verse", "verse", &VerseColor, "#3D00B9"},
        {"text author", "txtaut", &TextAuthorColor, "#A52A2A"},
        {"annotation", "annotation", &AnnotationColor, "#808000"},
        {"cite", "cite", &CiteColor, "#008000"},
    };
    return kinds;
}

QString ElementsPreviewHtml(bool russian)
{
    // The preview reads the current colour globals, so rebuilding it after a change shows the new
    // colour.
    const Samples &s = russian ? Russian : English;
    QString body;
    body += Span("BookAuthor", BookAuthorColor, Centred(4, s.author)) + Gap(50);
    body += Span("BookTitle", BookTitleColor, Centred(4, s.title)) + Gap(70);
    body += Span("annotation", AnnotationColor,
                 QStringLiteral("<DIV align=justify><FONT size=2>") + QString::fromUtf8(s.annotation)
                     + QStringLiteral("</FONT></DIV>"))
        + Gap(70);
    body += Span("title", TitleColor, Centred(3, s.part)) + Gap(30);
    body += Span("subtitle", SubtitleColor, Centred(3, "***")) + Gap(30);
    // The epigraph span holds the source span inside it, so the source shows its own colour rather
    // than the epigraph's.
    body += Span("epigraph", EpigraphColor,
                 QStringLiteral("<I><FONT size=2>") + Lines(s.epigraph, 4) + QStringLiteral("</FONT></I>")
                     + Span("txtaut", TextAuthorColor,
                            QStringLiteral("<DIV align=justify><FONT size=2>") + QString::fromUtf8(s.source)
                                + QStringLiteral("</FONT></DIV>")))
        + Gap(30);
    body += Span("verse", VerseColor, QStringLiteral("<I><FONT size=2>") + Lines(s.verse, 4) + QStringLiteral("</FONT></I>"))
        + Gap(30);
    body += Span("cite", CiteColor, QStringLiteral("<FONT size=2>") + Lines(s.cite, 2) + QStringLiteral("</FONT>"));
    return QStringLiteral("<HTML><META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                          "<BODY LEFTMARGIN =5 RIGHTMARGIN =5 TOPMARGIN =0 BOTTOMMARGIN =0 SCROLL=no>")
        + body + QStringLiteral("</BODY></HTML>");
}

ElementColoursWindow::ElementColoursWindow(const QString &tablePath, const QString &preview, std::function<void()> help,
                                           QWidget *parent)
    : QDialog(parent)
    , grid(new SwatchGrid(this))
    , ColorT(new QLineEdit)
    , SetUserColorB(new QPushButton(QStringLiteral("set"), this))
    , HelpB(new QPushButton(QStringLiteral("help"), this))
    , DoneB(new QPushButton(QStringLiteral("done"), this))
    , CancelB(new QPushButton(QStringLiteral("cancel"), this))
    , DefaultB(new QPushButton(QStringLiteral("default"), this))
    , PreviewDH(new HtmlView(this))
    , previewPath(preview)
{
    setWindowTitle(QStringLiteral(" Set Element Color"));
    // Laid out as the twips plan has it, with the buttons below the grid and room for the captions.
    grid->move(0, 2);
    SetUserColorB->setGeometry(86, 241, 40, 20);
    HelpB->setGeometry(130, 241, 50, 20);
    auto *elements = new QGroupBox(QStringLiteral("book elements"), this);
    elements->setGeometry(2, 263, 190, 106);
    const auto &kinds = ElementColourKinds();
    // options and saved are filled in the same order as the kinds, and swatchPressed, restoreSaved
    // and eventFilter rely on that by index.
    for (size_t i = 0; i < kinds.size(); ++i) {
        auto *option = new QRadioButton(QLatin1String(kinds[i].caption), elements);
        const bool left = i < 4;
        // Worked example: i 2 goes to (6, 52) on the left, i 6 to (98, 52) on the right, and the
        // last, i 8, to (98, 88).
        option->setGeometry(left ? 6 : 98, 16 + 18 * int(left ? i : i - 4), left ? 92 : 90, 16);
        option->setAutoExclusive(true);
        // Each option is watched for its left-button release, which eventFilter forwards itself.
        option->installEventFilter(this);
        options.push_back(option);
        // The colour at opening, which Cancel restores.
        saved.append(*kinds[i].colour);
    }
    auto *current = new QGroupBox(QStringLiteral("current color"), this);
    current->setGeometry(2, 370, 190, 42);
    // ColorT is created without a parent in the initializer list and given to the group box here.
    ColorT->setParent(current);
    ColorT->setGeometry(4, 16, 182, 21);
    DoneB->setGeometry(2, 416, 62, 22);
    CancelB->setGeometry(66, 416, 62, 22);
    DefaultB->setGeometry(130, 416, 62, 22);
    (new QLabel(QStringLiteral("book elements preview"), this))->setGeometry(250, 0, 150, 16);
    PreviewDH->setGeometry(196, 16, 240, 424);
    PreviewDH->setBrowseMode(true);
    PreviewDH->setScrollBarsEnabled(false);
    // Presses in the preview reach eventFilter through its viewport.
    PreviewDH->viewport()->installEventFilter(this);
    setFixedSize(440, 442);
    FitControlsToText(this);

    // The grid is loaded before the preview is built and before the swatch signal is connected.
    grid->load(tablePath);
    BuildElementsPreview();
    connect(grid, &SwatchGrid::swatchPressed, this, &ElementColoursWindow::swatchPressed);
    connect(DoneB, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelB, &QPushButton::clicked, this, [this] {
        // Cancel puts the opening colours back into the globals before closing; done then removes
        // the preview file.
        restoreSaved();
        reject();
    });
    connect(DefaultB, &QPushButton::clicked, this, &ElementColoursWindow::restoreDefaults);
    // Without a help function the button is hidden.
    if (help)
        connect(HelpB, &QPushButton::clicked, this, std::move(help));
    else
        HelpB->hide();
}

ElementColoursWindow::~ElementColoursWindow()
{
    // Also removed on destruction, which covers a dialog destroyed without done being called.
    QFile::remove(previewPath);
}

void ElementColoursWindow::done(int result)
{
    QFile::remove(previewPath); // the preview lives only while the window is open
    QDialog::done(result);
}

void ElementColoursWindow::BuildElementsPreview()
{
    // The old file goes first. The view reloads only when the new file is written; otherwise it
    // keeps showing what it had.
    QFile::remove(previewPath);
    if (WriteFileSafely(previewPath, ElementsPreviewHtml(SwitchOn(RussianInterface)).toUtf8()))
        PreviewDH->LoadDocument(previewPath);
}

void ElementColoursWindow::swatchPressed(int, const QString &colourText)
{
    const auto &kinds = ElementColourKinds();
    // The options are auto-exclusive, so the first checked one is the only one.
    for (size_t i = 0; i < kinds.size(); ++i)
        if (options[i]->isChecked()) {
            // The box shows the colour the element gets: the palette file's text.
            ColorT->setText(colourText);
            *kinds[i].colour = colourText;
            BuildElementsPreview();
            return;
        }
    // With no option checked the colour goes nowhere: the user is told, and the highlight and the
    // box are cleared.
    MyMsgBox(RussianInterface ? QStringLiteral("Ошибка. Для того, чтобы назначить цвет элемента,\r\nнадо сначала отметить "
                                               "этот элемент, а затем нажать соответсвующую цветную кнопку.")
                              : QStringLiteral("Error. In order to set the color of an element\r\nyou need first to check "
                                               "the element and then to press the colored button."));
    clearSelection();
}

void ElementColoursWindow::clearSelection()
{
    grid->highlight(0);
    ColorT->clear();
}

void ElementColoursWindow::uncheckOptions()
{
    for (QRadioButton *option : options) {
        // An auto-exclusive radio button cannot be unchecked by setChecked(false), so exclusivity
        // is switched off for the moment of the change.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

void ElementColoursWindow::SelectElementInPreview(const QString &id)
{
    // Cleared first, so an element with no colour leaves no old highlight or text behind.
    clearSelection();
    HtmlDocument &document = PreviewDH->document();
    const HtmlElement element = document.getElementById(id);
    if (element.isNull()) {
        // An unknown id empties the preview's selection.
        selectionOf(document).empty();
        return;
    }
    TextRange range = TextRange::create(element);
    range.select();
    // The colour read back is the span's inline COLOR style, the one ElementsPreviewHtml writes.
    const QString colour = element.style().color().trimmed();
    ColorT->setText(colour);
    // A colour shorter than 3 characters, such as an empty one, leaves the grid without a
    // highlight.
    if (colour.size() >= 3)
        grid->highlight(grid->swatchOf(colour));
}

void ElementColoursWindow::restoreSaved()
{
    const auto &kinds = ElementColourKinds();
    for (size_t i = 0; i < kinds.size(); ++i)
        *kinds[i].colour = saved.at(int(i));
}

void ElementColoursWindow::restoreDefaults()
{
    clearSelection();
    // Unchecked, so the next swatch press asks for an element first.
    uncheckOptions();
    // saved is untouched, so Cancel after this still returns to the colours at opening.
    for (const ElementColourKind &kind : ElementColourKinds())
        *kind.colour = QLatin1String(kind.defaultColour);
    BuildElementsPreview();
}

bool ElementColoursWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == PreviewDH->viewport() && e->type() == QEvent::MouseButtonPress) {
        // A click in the preview chooses nothing: the options do.
        uncheckOptions();
        // The colour box and the highlight are cleared with the options.
        clearSelection();
    } else if (e->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        const auto it = std::find(options.begin(), options.end(), watched);
        if (it != options.end()) {
            // The option's own release checks it first.
            QRadioButton *option = *it;
            // The filter is taken off while the release is sent, so the event does not come back
            // here, and is put back afterwards.
            option->removeEventFilter(this);
            QCoreApplication::sendEvent(option, e);
            option->installEventFilter(this);
            // Tested after the button has handled its own release, so the id is that of the option
            // just chosen.
            if (option->isChecked())
                SelectElementInPreview(QLatin1String(ElementColourKinds()[size_t(it - options.begin())].id));
            // Returning true stops the release from being delivered a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
