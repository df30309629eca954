/*
 * Makes the main window the editor's host: the editor reaches the book view, the tool window's
 * element-name label and the page covers through one file-level object. Installing again replaces
 * any earlier host.
 */
#include "quillery/mainwin/BookEditorHost.h"

#include "quillery/editor/EditorHost.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/mainwin/ToolFloatWindow.h"

#include <QLabel>

namespace {

class BookEditorHost : public EditorHost
{
public:
    explicit BookEditorHost(Form1Window &form)
        : form(form)
    {
    }
    HtmlView *BookView() override { return form.HTMLread; }
    void SetToolWindowElementName(const QString &text) override
    {
        if (ToolFloatFLoaded())
            ToolFloatF()->ElNameL->setText(text);
    }
    // The reader's page covers follow the page the editor moved to.
    void UpdatePageMasks() override { CallEntry(Entries::UpdatePageMasks); }

    Form1Window &form;
};

BookEditorHost *installed = nullptr;

} // namespace

void InstallBookEditorHost(Form1Window *form)
{
    delete installed;
    installed = new BookEditorHost(*form);
    InstallEditorHost(installed);
}

void RemoveBookEditorHost(Form1Window *form)
{
    // Only the window the host was built over can remove it, so a window whose host was already
    // replaced leaves the newer one installed.
    if (!installed || &installed->form != form)
        return;
    InstallEditorHost(nullptr);
    delete installed;
    installed = nullptr;
}
