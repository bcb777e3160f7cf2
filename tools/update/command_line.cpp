#include "tools/update/command_line.h"

namespace {
CString trimmed_right(CString s)
{
    while (!s.IsEmpty() && s[s.GetLength() - 1] == ' ')
        s = s.Left(s.GetLength() - 1);
    return s;
}
}

UpdateCommandLine SplitCommandLine(const char* commandLine)
{
    UpdateCommandLine r;
    CString line(commandLine ? commandLine : "");
    int start = 0;
    while (start < line.GetLength() && line[start] == ' ')
        ++start;
    line = line.Mid(start);
    if (line.IsEmpty())
        return r;

    if (line.Left(3) == "/i:") {
        r.form = UpdateCommand::InstalledProduct;
        CString path = line.Mid(line.Find(':') + 1);
        int blank = path.Find(' ');
        if (blank >= 0)
            path = path.Left(blank);
        r.installedPath = trimmed_right(path);
        return r;
    }

    // The first character is dropped whatever it is; each of the first three
    // fields ends at the next slash. A missing slash leaves that field and
    // the later ones empty, and the rest is the restart command.
    r.form = UpdateCommand::InstallUnpacked;
    CString rest = line.Mid(1);
    CString* fields[3] = {&r.title, &r.windowClass, &r.installedPath};
    for (CString* f : fields) {
        int slash = rest.Find('/');
        if (slash < 0)
            break;
        *f = trimmed_right(rest.Left(slash));
        rest = rest.Mid(slash + 1);
    }
    r.restartCommand = trimmed_right(rest);
    return r;
}
