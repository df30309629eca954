/*
 * Jumps to an anchor by filling a GoToRequest with its name, id, top offset and the element
 * itself, with centering on, and handing it to GoToElement on the view's page surface.
 */
#include "quillery/notes/AnchorJump.h"

#include "platform/webview/HtmlView.h"
#include "quillery/reader/GoToElement.h"
#include "quillery/reader/ViewPageSurface.h"

bool GoToAnchor(HtmlView &view, const HtmlElement &anchor)
{
    // Anchors dropped from the book or belonging to another document give false before anything
    // scrolls.
    if (!anchor.isConnected() || anchor.document() != &view.document())
        return false;
    ViewPageSurface page(view);
    GoToRequest request;
    request.primaryName = anchor.getAttribute(QStringLiteral("name"));
    request.secondaryName = anchor.getAttribute(QStringLiteral("id"));
    request.scrollPos = anchor.offsetTop();
    request.useElement = true;
    request.element = anchor;
    request.centerSelection = true;
    GoToElement(page, request);
    return true;
}
