// The encoding chooser: a modeless window on top of the others that previews the
// start of the book in one of 13 encodings and, on "accept", reloads the book
// declared in that encoding.
#pragma once

#include <QDialog>

#include <functional>

class HtmlView;
class QComboBox;
class QLabel;
class QPushButton;

// What the chooser needs of the main window, installed by it.
struct EncodingChooserHost
{
    std::function<QString()> documentCharset; // the charset of the book on view
    // The usual question about unsaved edits, saving them when told; false when
    // the book is to stay as it is (the question closed, the save failed).
    std::function<bool()> askToSaveBook;
    std::function<void(const QString &workingFile)> reloadBook; // shows the working file again
    bool *windowOpen = nullptr; // the main window's flag, set while a chooser exists
};
inline EncodingChooserHost EncodingChooser;

inline bool EncodingReloadPending = false; // the book reloads in a new encoding

class EncodingFWindow : public QDialog
{
    Q_OBJECT

public:
    EncodingFWindow();

    QComboBox *EncodingNameT = nullptr;
    QLabel *EncName = nullptr;
    HtmlView *ChPrev = nullptr;
    QPushButton *AcceptB = nullptr;
    QPushButton *CancelB = nullptr;
    QString PreviewCharset;

    void ShowEncodingPreview(const QString &charset);
    void ChangePreviewEncoding();
    // Rewrites the working file's charset and reloads it. Unsaved edits are
    // asked about first; they are offered for saving only where the charset
    // shown reads the file's bytes whole, so that no letter the book was
    // misread into is written over it. Stays open when the charset is the one
    // the book declares already, or the user keeps the book as it is.
    void ApplyBookEncoding();

protected:
    void hideEvent(QHideEvent *event) override;
};

// The chooser, created and shown when there is none, else shown again.
EncodingFWindow *ShowEncodingF(QWidget *owner = nullptr);
