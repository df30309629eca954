#pragma once

// The style object of an element: the declarations of its style attribute.
// Reading never changes the attribute, so a style nobody wrote is serialised
// exactly as the page had it. Writing regenerates the attribute in the form
// the editor's string code expects: "NAME: value" pairs, names upper case,
// joined by "; ", no trailing ";", hex colours lower case
// (style="BACKGROUND-COLOR: #ffb848"). Setting "" removes a declaration.

#include "platform/web/HtmlElement.h"

#include <QString>

class HtmlStyle
{
public:
    explicit HtmlStyle(HtmlElement element)
        : e(std::move(element))
    {
    }

    // Any property by its CSS name ("background-color"); "" when not set.
    QString getPropertyValue(const QString &cssName) const;
    bool setProperty(const QString &cssName, const QString &value);

    QString cssText() const; // the attribute as written
    bool setCssText(const QString &text);

    QString backgroundColor() const { return getPropertyValue(QStringLiteral("background-color")); }
    bool setBackgroundColor(const QString &v) { return setProperty(QStringLiteral("background-color"), v); }
    QString color() const { return getPropertyValue(QStringLiteral("color")); }
    bool setColor(const QString &v) { return setProperty(QStringLiteral("color"), v); }
    QString textDecoration() const { return getPropertyValue(QStringLiteral("text-decoration")); }
    bool setTextDecoration(const QString &v) { return setProperty(QStringLiteral("text-decoration"), v); }
    QString width() const { return getPropertyValue(QStringLiteral("width")); }
    bool setWidth(const QString &v) { return setProperty(QStringLiteral("width"), v); }
    QString height() const { return getPropertyValue(QStringLiteral("height")); }
    bool setHeight(const QString &v) { return setProperty(QStringLiteral("height"), v); }
    QString fontFamily() const { return getPropertyValue(QStringLiteral("font-family")); }
    bool setFontFamily(const QString &v) { return setProperty(QStringLiteral("font-family"), v); }
    QString fontSize() const { return getPropertyValue(QStringLiteral("font-size")); }
    bool setFontSize(const QString &v) { return setProperty(QStringLiteral("font-size"), v); }
    QString fontWeight() const { return getPropertyValue(QStringLiteral("font-weight")); }
    bool setFontWeight(const QString &v) { return setProperty(QStringLiteral("font-weight"), v); }
    QString fontStyle() const { return getPropertyValue(QStringLiteral("font-style")); }
    bool setFontStyle(const QString &v) { return setProperty(QStringLiteral("font-style"), v); }
    QString lineHeight() const { return getPropertyValue(QStringLiteral("line-height")); }
    bool setLineHeight(const QString &v) { return setProperty(QStringLiteral("line-height"), v); }
    QString marginLeft() const { return getPropertyValue(QStringLiteral("margin-left")); }
    bool setMarginLeft(const QString &v) { return setProperty(QStringLiteral("margin-left"), v); }
    QString marginRight() const { return getPropertyValue(QStringLiteral("margin-right")); }
    bool setMarginRight(const QString &v) { return setProperty(QStringLiteral("margin-right"), v); }
    QString marginTop() const { return getPropertyValue(QStringLiteral("margin-top")); }
    bool setMarginTop(const QString &v) { return setProperty(QStringLiteral("margin-top"), v); }
    QString marginBottom() const { return getPropertyValue(QStringLiteral("margin-bottom")); }
    bool setMarginBottom(const QString &v) { return setProperty(QStringLiteral("margin-bottom"), v); }

private:
    HtmlElement e;
};

// One "name: value" declaration of a style attribute.
struct StyleDeclaration
{
    QString name; // lower case
    QString value;
};

// Splits a style attribute into declarations (semicolons inside quotes or
// parentheses do not split), and joins them back in the regenerated form.
std::vector<StyleDeclaration> ParseStyleDeclarations(const QString &cssText);
QString JoinStyleDeclarations(const std::vector<StyleDeclaration> &declarations);
