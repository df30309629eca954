// What the settings dialog does with its values away from its controls: the
// rules by which a shown value is stored, the "default" values, and the
// preview page made from a sample book with the values shown.
#pragma once

#include "verexa/core/VerexaSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace verexa {

// The five colour targets of the picker, in the dialog's order.
inline const QStringList ColorNames{QStringLiteral("fore color"), QStringLiteral("back color"),
                                    QStringLiteral("tag color"), QStringLiteral("attr. color"),
                                    QStringLiteral("value color")};

// Stores the dialog's values (`shown`, its node shift as typed apart) into
// `record`: an output encoding or style outside its list becomes "original" or
// "tags tree"; a node shift that is no number ("12px") leaves the stored one.
// Other texts are stored as typed; the fields the dialog does not show stay.
void StoreSettingsValues(VerexaSettingsRecord &record, const VerexaSettingsRecord &shown,
                         const QString &nodeShiftText);
// The node shift the preview uses: every "px" (any case) removed, rounded; 0 when no number is left.
qint16 PreviewNodeShift(const QString &nodeShiftText);
// The dialog's "default": the view, file and switch fields take their first-start values.
void SetDefaultSettings(VerexaSettingsRecord &record);

struct PreviewPage {
    bool ok = false; // false: the sample's binary parts could not be cut out
    QString page;
    bool treeLayout = false;
};
// The sample book made into a source view page with `shown` (its NodeShift as
// the preview reads it). The loaded book's binary parts, encoding state and
// description are not touched; the sample takes the book's XML declaration.
PreviewPage MakePreviewPage(const QByteArray &sampleBytes, const VerexaSettingsRecord &shown,
                            const QStringList &inlineTags);

} // namespace verexa
