/*
 * A find bar for one browse-mode pane. findNext searches the pane's document from just after the
 * current selection, then selects and scrolls to the first match. When nothing is found the box
 * turns red, and editing the text clears the colour.
 */
#include "quillery/help/PaneFindBox.h"

#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

PaneFindBox::PaneFindBox(QWidget *parent) : QWidget(parent)
{
    text = new QLineEdit(this);
    auto *next = new QPushButton(QStringLiteral("next"), this);
    auto *close = new QPushButton(QStringLiteral("x"), this);
    close->setFixedWidth(24);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(text);
    row->addWidget(next);
    row->addWidget(close);
    connect(text, &QLineEdit::returnPressed, this, &PaneFindBox::findNext);
    connect(next, &QPushButton::clicked, this, &PaneFindBox::findNext);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(text, &QLineEdit::textEdited, this, [this] { text->setStyleSheet(QString()); });
    hide();
}

void PaneFindBox::open()
{
    show();
    raise();
    text->setFocus();
    text->selectAll();
}

bool PaneFindBox::findNext()
{
    if (!pane_ || text->text().isEmpty())
        return false;
    HtmlDocument &document = pane_->document();
    Selection &selection = selectionOf(document);
    TextRange whole = TextRange::create(document);
    TextRange from = selection.createRange();
    // With no selection the search starts at the document's start. Otherwise it starts at the end
    // of the selection, so pressing next again moves past the current match.
    if (from.isNull() || selection.type() == u"None") {
        from = whole.duplicate();
        from.collapse(true);
    } else {
        from.collapse(false);
    }
    // The first pass runs to the document's end. The second restarts from the top over the whole
    // document, so a match before the selection is still found.
    for (int pass = 0; pass < 2; ++pass) {
        TextRange search = from.duplicate();
        search.setEndPoint(QStringLiteral("EndToEnd"), whole);
        if (search.findText(text->text())) {
            search.select();
            search.scrollIntoView(true);
            text->setStyleSheet(QString());
            return true;
        }
        from = whole.duplicate();
        from.collapse(true);
    }
    text->setStyleSheet(QStringLiteral("background-color: #ffd0d0"));
    return false;
}
