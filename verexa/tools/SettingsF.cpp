/*
 * The settings dialog holds combo boxes, check boxes and colour rows for the global Settings
 * record, plus a preview window and a colour picker that it owns. FillSettingsControls copies
 * Settings into the controls, and ShownSettings reads them back into a copy without touching
 * Settings. StoreSettingsControls hands that copy to StoreSettingsValues. The preview is built
 * from ShownSettings, so it shows choices that are not yet stored. Actions that reach outside the
 * dialog go through hooks, each call skipped when its hook is unset.
 */
#include "verexa/tools/SettingsF.h"

#include "platform/forms/ModalSeam.h"
#include "platform/forms/SingleWindow.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/readerwin/ColourPickerWindow.h"
#include "verexa/core/SettingsStore.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/tools/PreviewF.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace verexa {

namespace {

SingleWindow<SettingsWindow> settingsWindow;

const QStringList InputEncodingNames{QStringLiteral("original"), QStringLiteral("windows-1251"),
                                     QStringLiteral("windows-1252"), QStringLiteral("windows-1250"),
                                     QStringLiteral("utf-8"), QStringLiteral("unicode")};
const QStringList FontNames{QStringLiteral("Times New Roman"), QStringLiteral("Verdana"), QStringLiteral("Tahoma"),
                            QStringLiteral("Times"), QStringLiteral("Lucida Sans Unicode"), QStringLiteral("Helvetica"),
                            QStringLiteral("Courier New"), QStringLiteral("Arial"), QStringLiteral("Arial Narrow"),
                            QStringLiteral("MS Sans Serif")};
const QStringList FontSizes{QStringLiteral("8pt"),  QStringLiteral("9pt"),  QStringLiteral("10pt"), QStringLiteral("11pt"),
                            QStringLiteral("12pt"), QStringLiteral("13pt"), QStringLiteral("14pt"), QStringLiteral("16pt"),
                            QStringLiteral("18pt"), QStringLiteral("20pt"), QStringLiteral("22pt"), QStringLiteral("24pt")};
const QStringList Weights{QStringLiteral("normal"), QStringLiteral("bold")};

// Builds eleven entries, "0" to "10" followed by the unit, such as "0px" up to "10px".
QStringList numbered(const QString &unit)
{
    QStringList list;
    for (int i = 0; i <= 10; ++i)
        list += QString::number(i) + unit;
    return list;
}

// An editable list: the user may type a value the list lacks.
QComboBox *comboBox(QWidget *parent, const QStringList &entries)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    // NoInsert keeps typed text out of the list; the text is still read back as currentText.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(entries);
    return box;
}

void fillList(QComboBox *box, const QStringList &entries)
{
    box->clear();
    box->addItems(entries);
}

void setButtonColour(QPushButton *button, const QString &colour)
{
    // With a border of its own the button is filled flat, so it shows the colour as it is.
    button->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080")
                              .arg(QColor::fromString(colour).isValid() ? colour : QStringLiteral("transparent")));
}

qint16 tick(const QCheckBox *box)
{
    // Switch fields hold 1 for ticked and 0 for not.
    return box->isChecked() ? 1 : 0;
}

} // namespace

SettingsWindow::SettingsWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Settings"));

    InputEncodingL = comboBox(this, InputEncodingNames);
    NamespaceErrorWarningB = new QCheckBox(QStringLiteral("namespace error warning"), this);
    auto *input = new QGroupBox(QStringLiteral("input file"), this);
    auto *inputForm = new QFormLayout(input);
    inputForm->addRow(QStringLiteral("encoding"), InputEncodingL);
    inputForm->addRow(NamespaceErrorWarningB);

    // Output encoding, output style, fonts and both weight lists start empty and are filled by
    // FillSettingsControls(false) at the end of construction.
    OutputEncodingL = comboBox(this, {});
    OutputStyleL = comboBox(this, {});
    auto *output = new QGroupBox(QStringLiteral("output file"), this);
    auto *outputForm = new QFormLayout(output);
    outputForm->addRow(QStringLiteral("encoding"), OutputEncodingL);
    outputForm->addRow(QStringLiteral("style"), OutputStyleL);

    FontsL = comboBox(this, {});
    FontSizeT = comboBox(this, FontSizes);
    FontWeightL = comboBox(this, {});
    TextAlignL = comboBox(this, {QStringLiteral("left"), QStringLiteral("justify")});
    LeftMarginT = comboBox(this, numbered(QStringLiteral("px")));
    RightMarginT = comboBox(this, numbered(QStringLiteral("px")));
    auto *text = new QGroupBox(QStringLiteral("text"), this);
    auto *textForm = new QFormLayout(text);
    textForm->addRow(QStringLiteral("font"), FontsL);
    textForm->addRow(QStringLiteral("font size"), FontSizeT);
    textForm->addRow(QStringLiteral("font weight"), FontWeightL);
    textForm->addRow(QStringLiteral("text align"), TextAlignL);
    textForm->addRow(QStringLiteral("left margin"), LeftMarginT);
    textForm->addRow(QStringLiteral("right margin"), RightMarginT);
    // Each colour row is a widget of its own holding the text and the button, so the form adds
    // that parent widget. Indexes 0 to 4 pick the ColorNames entry that the row's button sends to
    // the picker.
    colourRow(0, ForeColorT, ForeColorP);
    colourRow(1, BackColorT, BackColorP);
    textForm->addRow(QStringLiteral("fore color"), ForeColorT->parentWidget());
    textForm->addRow(QStringLiteral("back color"), BackColorT->parentWidget());

    colourRow(2, TagColorT, TagColorP);
    colourRow(3, AttrNameColorT, AttrNameColorP);
    colourRow(4, AttrValColorT, AttrValColorP);
    TagFontWeightL = comboBox(this, {});
    NodeShiftT = comboBox(this, numbered(QString()));
    TagHighlightingB = new QCheckBox(QStringLiteral("tag highlighting"), this);
    auto *tags = new QGroupBox(QStringLiteral("tags"), this);
    auto *tagsForm = new QFormLayout(tags);
    tagsForm->addRow(QStringLiteral("tag color"), TagColorT->parentWidget());
    tagsForm->addRow(QStringLiteral("attr. color"), AttrNameColorT->parentWidget());
    tagsForm->addRow(QStringLiteral("value color"), AttrValColorT->parentWidget());
    tagsForm->addRow(QStringLiteral("font weight"), TagFontWeightL);
    tagsForm->addRow(QStringLiteral("node shift"), NodeShiftT);
    tagsForm->addRow(TagHighlightingB);

    SoundsB = new QCheckBox(QStringLiteral("sounds"), this);
    ShowNbspB = new QCheckBox(QStringLiteral("show nbsp"), this);
    CommandLineInfoB = new QCheckBox(QStringLiteral("command-line info"), this);
    PreviewOnChangeB = new QCheckBox(QStringLiteral("preview on change"), this);
    auto *view = new QGroupBox(QStringLiteral("view options"), this);
    auto *viewGrid = new QGridLayout(view);
    // The text group spans rows 0 to 3 of column 0; the tags group and the four check boxes stack
    // in column 1 from row 0 to row 4.
    viewGrid->addWidget(text, 0, 0, 4, 1);
    viewGrid->addWidget(tags, 0, 1);
    viewGrid->addWidget(SoundsB, 1, 1);
    viewGrid->addWidget(ShowNbspB, 2, 1);
    viewGrid->addWidget(CommandLineInfoB, 3, 1);
    viewGrid->addWidget(PreviewOnChangeB, 4, 1);

    SchemaB = new QPushButton(QStringLiteral("schema"), this);
    TreeTagsB = new QPushButton(QStringLiteral("in-line tags"), this);
    PreviewB = new QPushButton(QStringLiteral("preview"), this);
    DefaultB = new QPushButton(QStringLiteral("default"), this);
    ReloadB = new QPushButton(QStringLiteral("reload"), this);
    DeleteIniFile = new QPushButton(QStringLiteral("delete ini"), this);
    DoneB = new QPushButton(QStringLiteral("done"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {SchemaB, TreeTagsB, PreviewB, DefaultB, ReloadB, DeleteIniFile, DoneB})
        buttons->addWidget(button);

    auto *files = new QHBoxLayout;
    files->addWidget(input);
    files->addWidget(output);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addWidget(view);
    layout->addLayout(buttons);

    // A choice from a list previews; typing into a list does not.
    for (QComboBox *box : {FontsL, FontSizeT, FontWeightL, TextAlignL, LeftMarginT, RightMarginT, NodeShiftT, TagFontWeightL})
        connect(box, &QComboBox::activated, this, [this] { ShowFb2TextPreview(false); });
    // clicked fires only on user action, not on setChecked, so filling the controls does not
    // trigger a preview; the same holds for activated and setCurrentText.
    connect(TagHighlightingB, &QCheckBox::clicked, this, [this] { ShowFb2TextPreview(false); });
    connect(SchemaB, &QPushButton::clicked, this, [this] {
        if (hooks.showSchemas)
            hooks.showSchemas();
    });
    connect(TreeTagsB, &QPushButton::clicked, this, [this] {
        if (hooks.showInLineTags)
            hooks.showInLineTags();
    });
    connect(PreviewB, &QPushButton::clicked, this, [this] { ShowFb2TextPreview(true); });
    // The defaults are written into Settings itself and then shown. Only values are refreshed,
    // since the lists keep their entries.
    connect(DefaultB, &QPushButton::clicked, this, [this] {
        SetDefaultSettings(Settings);
        FillSettingsControls(true);
        ShowFb2TextPreview(false);
    });
    connect(ReloadB, &QPushButton::clicked, this, [this] {
        // The shown values are stored before the reload hook runs, so the reload works on them.
        StoreSettingsControls();
        if (hooks.reload)
            hooks.reload();
        close();
    });
    connect(DeleteIniFile, &QPushButton::clicked, this, [this] {
        // With no hook the dialog closes; a hook that returns false keeps it open.
        if (hooks.deleteIni && !hooks.deleteIni())
            return;
        close();
    });
    connect(DoneB, &QPushButton::clicked, this, [this] {
        // Only Done and Reload store the shown values; closing the window in any other way leaves
        // Settings as it was.
        StoreSettingsControls();
        close();
    });

    // The lists are filled and the stored values shown once, at construction.
    FillSettingsControls(false);
}

void SettingsWindow::showEvent(QShowEvent *event)
{
    // One pixel from the screen's top left corner, frame included, once the window manager has framed it.
    if (!placed) {
        placed = true;
        // The zero-delay timer runs after this show has returned. Because `placed` is set, later
        // shows leave the position the user gave it.
        QTimer::singleShot(0, this, [this] {
            if (windowHandle())
                windowHandle()->setFramePosition(QPoint(1, 1));
        });
    }
    QWidget::showEvent(event);
}

SettingsWindow::~SettingsWindow()
{
    // The preview and the picker belong to the dialog.
    UnloadPreviewF();
    delete ColorsF1.data();
}

void SettingsWindow::colourRow(int index, QLineEdit *&text, QPushButton *&button)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    text = new QLineEdit(row);
    text->setMaximumWidth(80);
    button = new QPushButton(row);
    button->setFixedSize(22, 18);
    button->setToolTip(QStringLiteral("push to change color"));
    layout->addWidget(text);
    layout->addWidget(button);
    // The ColorNames entry names the setting this row edits; ApplyPickedColour finds the row again
    // by that name.
    const QString name = ColorNames.at(index);
    connect(button, &QPushButton::clicked, this, [this, name] { ShowColourPicker(name); });
}

void SettingsWindow::FillSettingsControls(bool valuesOnly)
{
    // Refilling the lists clears them first, so Default skips it and only sets the values.
    if (!valuesOnly) {
        fillList(OutputEncodingL, EncodingNames);
        fillList(OutputStyleL, OutputStyleNames);
        fillList(FontsL, FontNames);
        fillList(FontWeightL, Weights);
        fillList(TagFontWeightL, Weights);
    }
    const VerexaSettingsRecord &s = Settings;
    // On an editable combo box setCurrentText shows the value even when the list does not contain
    // it.
    InputEncodingL->setCurrentText(s.InputEncoding);
    OutputEncodingL->setCurrentText(s.OutputEncoding);
    OutputStyleL->setCurrentText(s.OutputStyle);
    FontsL->setCurrentText(s.ViewFontFamily);
    FontSizeT->setCurrentText(s.ViewFontSize);
    FontWeightL->setCurrentText(s.ViewFontWeight);
    TextAlignL->setCurrentText(s.ViewTextAlign);
    LeftMarginT->setCurrentText(s.ViewLeftMargin);
    RightMarginT->setCurrentText(s.ViewRightMargin);
    TagFontWeightL->setCurrentText(s.TagFontWeight);
    NodeShiftT->setCurrentText(QString::number(s.NodeShift));
    NamespaceErrorWarningB->setChecked(SwitchOn(s.NamespaceErrorWarning));
    TagHighlightingB->setChecked(SwitchOn(s.TagHighlighting));
    SoundsB->setChecked(SwitchOn(s.SoundsOn));
    ShowNbspB->setChecked(SwitchOn(s.ShowNbsp));
    CommandLineInfoB->setChecked(SwitchOn(s.CommandLineInfo));
    PreviewOnChangeB->setChecked(SwitchOn(s.PreviewOnChange));
    // The three arrays share one order, the order of the ColorNames indexes 0 to 4 used by
    // colourRow.
    const QString colours[] = {s.ViewForeColor, s.ViewBackColor, s.TagColor, s.AttrNameColor, s.AttrValueColor};
    QLineEdit *texts[] = {ForeColorT, BackColorT, TagColorT, AttrNameColorT, AttrValColorT};
    QPushButton *buttons[] = {ForeColorP, BackColorP, TagColorP, AttrNameColorP, AttrValColorP};
    for (int i = 0; i < 5; ++i) {
        texts[i]->setText(colours[i]);
        setButtonColour(buttons[i], colours[i]);
    }
}

VerexaSettingsRecord SettingsWindow::ShownSettings() const
{
    // Starting from a copy of Settings keeps every field that has no control in this dialog.
    VerexaSettingsRecord shown = Settings;
    shown.InputEncoding = InputEncodingL->currentText();
    shown.NamespaceErrorWarning = tick(NamespaceErrorWarningB);
    shown.OutputEncoding = OutputEncodingL->currentText();
    shown.OutputStyle = OutputStyleL->currentText();
    shown.TagHighlighting = tick(TagHighlightingB);
    shown.PreviewOnChange = tick(PreviewOnChangeB);
    shown.ViewFontFamily = FontsL->currentText();
    shown.ViewFontSize = FontSizeT->currentText();
    shown.ViewFontWeight = FontWeightL->currentText();
    shown.ViewTextAlign = TextAlignL->currentText();
    shown.ViewLeftMargin = LeftMarginT->currentText();
    shown.ViewRightMargin = RightMarginT->currentText();
    shown.ViewForeColor = ForeColorT->text();
    shown.ViewBackColor = BackColorT->text();
    shown.TagColor = TagColorT->text();
    shown.AttrNameColor = AttrNameColorT->text();
    shown.AttrValueColor = AttrValColorT->text();
    shown.TagFontWeight = TagFontWeightL->currentText();
    // The combo box holds free text, so the node shift is turned into a number by
    // PreviewNodeShift.
    shown.NodeShift = PreviewNodeShift(NodeShiftT->currentText());
    shown.SoundsOn = tick(SoundsB);
    shown.ShowNbsp = tick(ShowNbspB);
    shown.CommandLineInfo = tick(CommandLineInfoB);
    return shown;
}

void SettingsWindow::StoreSettingsControls()
{
    // The raw node-shift text goes along with the record, so StoreSettingsValues gets both the
    // typed text and the number the preview used.
    StoreSettingsValues(Settings, ShownSettings(), NodeShiftT->currentText());
}

void SettingsWindow::ShowFb2TextPreview(bool force)
{
    // Calls from control changes preview only while "preview on change" is ticked; the preview
    // button passes force and always previews.
    if (!force && !PreviewOnChangeB->isChecked())
        return;
    PreviewWindow *preview = PreviewF(this);
    if (!preview->isVisible()) {
        // Placed once shown, so that the window manager takes the place as given.
        preview->show();
        // The preview's top goes just under this dialog's frame; a frame running from y 1 to 520
        // gives a top of 521.
        preview->PlaceBelow(frameGeometry().bottom() + 1);
    }
    const QString samplePath = VerexaOfficeFolder + QStringLiteral("/SampleForPreview.fb2");
    QByteArray sample;
    // When the sample cannot be read, an error is shown and the preview is closed without a page.
    if (!ReadFileBytes(samplePath, sample)) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Verexa"),
                        QStringLiteral("Preview file not found\r\n") + samplePath, QMessageBox::Ok, this);
        ShowModal(&box, this);
        preview->close();
        return;
    }
    const PreviewPage page = MakePreviewPage(sample, ShownSettings(), InLineTags);
    if (!page.ok)
        return; // the preview keeps what it showed
    // The preview is blanked and the message shown through ShowModal; the new page is shown once
    // ShowModal has returned.
    if (!page.treeLayout && NamespaceErrorWarningB->isChecked()) {
        preview->ShowPage(QString());
        QMessageBox box(QMessageBox::Information, QStringLiteral("Verexa"),
                        QStringLiteral("Namespace error. Tree view is skipped"), QMessageBox::Ok, this);
        ShowModal(&box, this);
    }
    preview->ShowPage(page.page);
}

void SettingsWindow::ApplyPickedColour(const QString &target, const QString &colour)
{
    QLineEdit *texts[] = {ForeColorT, BackColorT, TagColorT, AttrNameColorT, AttrValColorT};
    QPushButton *buttons[] = {ForeColorP, BackColorP, TagColorP, AttrNameColorP, AttrValColorP};
    // A target name that is not in ColorNames leaves every row unchanged; a known one updates the
    // text, the button and, if enabled, the preview.
    const int index = ColorNames.indexOf(target);
    if (index < 0)
        return;
    texts[index]->setText(colour);
    setButtonColour(buttons[index], colour);
    ShowFb2TextPreview(false);
}

void SettingsWindow::ShowColourPicker(const QString &target)
{
    // The picker is made once, with this dialog as parent, and placed beside it; later calls reuse
    // it and only switch its target.
    if (!ColorsF1) {
        ColourPickerSetup setup;
        setup.targets = ColorNames;
        setup.firstTarget = target;
        setup.tablePath = VerexaOfficeFolder + QStringLiteral("/ColorTable.dat"); // its own palette, not Quillery's
        // Each pick comes back through ApplyPickedColour with the target's name.
        setup.apply = [this](const QString &name, const QString &colour) { ApplyPickedColour(name, colour); };
        ColorsF1 = new ColourPickerWindow(setup, this);
        ColorsF1->placeBeside(this);
    }
    // Each call selects the requested target's name in the picker, whether the picker is new or
    // reused.
    ColorsF1->SetColorForB->setCurrentText(target);
    ColorsF1->show();
    ColorsF1->raise();
}

void SettingsWindow::closeEvent(QCloseEvent *event)
{
    // PreviewExists is checked first because PreviewF would create a preview that is not there.
    if (PreviewExists())
        PreviewF()->close();
    if (ColorsF1)
        ColorsF1->close();
    // The close is always accepted; no values are stored here.
    event->accept();
}

SettingsWindow *SettingsF(QWidget *owner)
{
    return settingsWindow.instance([&] { return new SettingsWindow(owner); });
}

bool SettingsExists()
{
    return settingsWindow.existing() != nullptr;
}

} // namespace verexa
