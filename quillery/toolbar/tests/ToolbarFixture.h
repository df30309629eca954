/*
 * Points XDG_CONFIG_HOME at a temporary folder so the settings store the tests read and write
 * starts empty, and restores the variable afterwards. It builds a bar of five default buttons,
 * with the third a keyless placeholder. Bind binds the bar and only then assigns the image lists,
 * so they take effect at the next rebuild.
 */
#pragma once

#include "quillery/toolbar/ClTB.h"
#include "platform/registry/Registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A toolbar of five default buttons (the third a placeholder of width 7) bound to a ClTB whose
// settings store lies in a temporary folder.
class ToolbarFixture : public ::testing::Test
{
protected:
    static constexpr int N = 5;
    QTemporaryDir home;
    // Read when the fixture is constructed, so TearDown can restore it; an empty value is restored
    // by unsetting the variable.
    QByteArray savedHome = qgetenv("XDG_CONFIG_HOME");
    std::unique_ptr<ToolbarControl> bar;
    ClTB tb;
    ImageList small{{Picture(Qt::red)}};
    ImageList large{{Picture(Qt::blue)}};

    static QPixmap Picture(Qt::GlobalColor color)
    {
        QPixmap picture(16, 16);
        picture.fill(color);
        return picture;
    }

    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        tb.RegAppName = QStringLiteral("toolbartest");
        bar = MakeBar();
    }
    void TearDown() override
    {
        if (savedHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedHome);
    }

    static std::unique_ptr<ToolbarControl> MakeBar()
    {
        auto made = std::make_unique<ToolbarControl>(QStringLiteral("bar"));
        for (int n = 1; n <= N; ++n) {
            const bool placeholder = n == 3;
            // The placeholder has no key, which exercises the empty-key paths in ClTB and the
            // dialog.
            const QString key = placeholder ? QString() : QStringLiteral("k%1").arg(n);
            EXPECT_TRUE(made->InsertButton(n - 1, key, QStringLiteral("c%1").arg(n),
                                           placeholder ? tbrPlaceholder : tbrDefault, n));
            ToolbarButtonFields fields = made->Button(n - 1);
            // Every button gets width 7, but binding keeps it only for the placeholder.
            fields.Width = 7;
            fields.ToolTipText = QStringLiteral("tip %1").arg(n);
            made->SetButton(n - 1, fields);
        }
        return made;
    }

    void Bind()
    {
        tb.SetTbar(bar.get());
        // The lists are set after SetTbar, so the lists SetTbar attaches are the ones tb held
        // before; these take effect at the next LoadTBFromReg.
        tb.TBImages = tb.TBHotImages = tb.LVImages = &small;
        tb.TBImagesL = tb.TBHotImagesL = &large;
    }

    // The section is fixed at "Settings", the name that an empty RegSection gets.
    QString Stored(const char *name) const { return GetSetting(tb.RegAppName, QStringLiteral("Settings"), QLatin1String(name)); }
    void Store(const char *name, const QString &value) const
    {
        SaveSetting(tb.RegAppName, QStringLiteral("Settings"), QLatin1String(name), value);
    }

    // The record numbers on the toolbar, and every record's Position agreeing with them.
    QString Layout() const
    {
        // Checks that each placed record's Position maps back to that record, which catches two
        // records claiming one place.
        for (int r = 1; r <= tb.ButtCount(); ++r) {
            const int position = tb.Record(r)->Position;
            if (position != 0) {
                EXPECT_EQ(tb.IndexFromPosition(position), r);
            }
        }
        return tb.LayoutList();
    }
};
