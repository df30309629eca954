// The process-wide guard of libxml2's external entity loader: nothing is read
// unless a scope allows one folder (a schema loading its imports).
#pragma once

#include <QString>

void InstallXmlEntityGuard();

class XmlFolderAllowance
{
public:
    explicit XmlFolderAllowance(const QString &folder);
    ~XmlFolderAllowance();
    XmlFolderAllowance(const XmlFolderAllowance &) = delete;
    XmlFolderAllowance &operator=(const XmlFolderAllowance &) = delete;

private:
    QString previous_;
};
