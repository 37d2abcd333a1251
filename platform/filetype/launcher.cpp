#include "platform/filetype/launcher.h"

#include <QFile>

namespace platform {
namespace {

// The characters a desktop entry reserves in Exec, besides blanks and controls.
constexpr QStringView kReservedInExec = u"\"'\\><~|&;$*?#()`%";

// A text as one shell word in single quotes; an apostrophe in it closes the quotes, stands
// escaped, and opens them again.
QByteArray ShellQuoted(const QByteArray& text) {
  QByteArray quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

bool NeedsNoExecQuoting(const QString& path) {
  if (path.isEmpty()) return false;
  for (const QChar c : path) {
    if (c.isSpace() || c.category() == QChar::Other_Control || kReservedInExec.contains(c)) return false;
  }
  return true;
}

QByteArray LauncherScript(const QString& program, const QString& applicationName, const QString& registrar) {
  // The path is written as the file system spells it, so a name in any encoding reaches exec.
  const QByteArray path = ShellQuoted(QFile::encodeName(program));
  const QByteArray gone = ShellQuoted((applicationName + QStringLiteral(" is no longer at ")).toUtf8());
  const QByteArray again = ShellQuoted(
      QStringLiteral(": run %1 from the program's new folder to open files with it again.").arg(registrar).toUtf8());
  return "#!/bin/sh\n"
         "# Opens files with " + applicationName.toUtf8().replace('\n', ' ') + ". Written by " +
         registrar.toUtf8().replace('\n', ' ') + ", which writes it again\n"
         "# when run from the program's new folder.\n"
         "program=" + path + "\n"
         "if [ ! -x \"$program\" ]; then\n"
         "  printf '%s%s%s\\n' " + gone + " \"$program\" " + again + " >&2\n"
         "  exit 127\n"
         "fi\n"
         "exec \"$program\" \"$@\"\n";
}

}  // namespace platform
