#pragma once

class QString;

// What a help pane does with a navigation, shared by every help window of the suite (its before-navigate
// handler). Empty, blank, resource, shell-namespace and network-share addresses and web addresses without a
// host are cancelled; a web address (http://, https:// or ftp://) is cancelled too and opened in a new copy
// of the library browser, "<program folder>/shelfrove" with the address as its one argument, without
// waiting and without a report when it cannot start. Every cancel also sets `navigationCancelled`, so that
// the window ignores the pane's next document-complete report. Other addresses (help pages) load.
void HtmlHelp_BeforeNavigate2(const QString &url, bool &cancel, bool &navigationCancelled);

// Whether the address is one a help pane hands to the library browser.
bool OpensInLibraryBrowser(const QString &url);
