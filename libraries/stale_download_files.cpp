#include "libraries/stale_download_files.h"

#include "core/language_bas.h"
#include "core/read_ini_bas.h"
#include "core/vars_bas.h"
#include "libraries/library_list.h"
#include "libraries/web_catalogue.h"
#include "platform/app/folders.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/own_temporary_names.h"
#include "platform/ini/ini.h"

#include <QFileInfo>
#include <QMap>
#include <QStringList>

#include <vector>

namespace {

using platform::TemporaryKind;
using platform::TemporaryName;

bool IsPrivateFolder(const TemporaryName& name) { return name.kind == TemporaryKind::Unpack; }

// The libraries TopicList.ini lists, by folder.
QMap<QString, QStringList> ListedLibrariesByFolder() {
  QMap<QString, QStringList> libraries;
  const platform::ProfileSnapshot list(TopicListFile());
  for (const QString& section : list.sectionNames()) {
    const QString folder = LibraryFolderFromStored(list.read(section, QStringLiteral("@"), QStringLiteral("Error")));
    const QString name = LibraryNameOfSection(section);
    if (!folder.isEmpty() && !name.isEmpty()) libraries[folder].append(name);
  }
  return libraries;
}

// The letter of the language the learner reads at this start: the bar's for a library opened (its
// own, else Settings.ini's), and without one the library manager's, which opens then in the
// installer's language.
QString StartLanguage(const QString& openedLibrary) {
  const QString key = QStringLiteral("WordUILanguage");
  const auto stored = [](const QString& value) { return !value.isEmpty() && value != QLatin1String("Error"); };
  if (openedLibrary.size() > 4) {
    const QString value = platform::ReadProfileString(openedLibrary.chopped(4) + QStringLiteral(".ini"),
                                                      QStringLiteral("Normal"), key, QStringLiteral("Error"));
    if (stored(value)) return value;
  } else {
    const QString value = platform::ReadProfileString(InstallerSettingsFile(), QStringLiteral("GLOBAL"),
                                                      QStringLiteral("LANGUAGE"), QStringLiteral("Error"));
    if (stored(value)) return value;
  }
  const QString value = ReadProgramValue(key);
  return stored(value) ? value : QStringLiteral("C");
}

// The texts of the message, by why an entry was left visible; the English is the fallback.
struct Reason {
  const char* key;
  QStringList platform::LeftVisible::*paths;
  const char* english;
};
const Reason kReasons[] = {
    {"NameTaken", &platform::LeftVisible::nameTaken, "Kept under another name, because another entry holds its own name now:"},
    {"Changed", &platform::LeftVisible::changed, "Kept as it is, because it was changed after the replacement began:"},
    {"Unrecorded", &platform::LeftVisible::unrecorded,
     "A folder of the program's that holds entries it did not write, left visible with them:"},
    {"Unreadable", &platform::LeftVisible::unreadable,
     "A replacement whose record cannot be read; everything of it is kept here:"},
    {"Earlier", &platform::LeftVisible::earlier,
     "A replacement left by an earlier version of the program, which this one does not follow; everything of it is "
     "kept here:"},
    {"Unsettled", &platform::LeftVisible::unsettled,
     "Not finished yet, because the file system refused a step; kept hidden as it is, and the program tries again at "
     "its next start:"},
};

QString Text(const char* key, const char* english) {
  return GetMessageText(QStringLiteral("stale_download_files"), QString::fromLatin1(key), QString::fromUtf8(english));
}

}  // namespace

int RemoveStaleDownloadFiles(const QString& openedLibrary) {
  std::vector<platform::TemporaryScope> scopes{
      {platform::ProgramFolder(), [](const TemporaryName&) { return true; }},
      {platform::ProfileFolder(), [](const TemporaryName&) { return true; }},
      {ProposedLibraryFolder(), IsPrivateFolder},
  };
  QMap<QString, QStringList> libraries = ListedLibrariesByFolder();
  // A library opened by its path (a desktop launcher, a file manager) need not be listed; its
  // name is its file name less its last four characters, as for its settings file.
  const QFileInfo opened(openedLibrary);
  if (!openedLibrary.isEmpty() && opened.fileName().size() > 4) {
    libraries[opened.absolutePath() + QLatin1Char('/')].append(opened.fileName().chopped(4));
  }
  for (auto folder = libraries.begin(); folder != libraries.end(); ++folder) {
    scopes.push_back({folder.key(), [names = folder.value()](const TemporaryName& name) {
                        if (IsPrivateFolder(name)) return true;
                        for (const QString& library : names) {
                          if (name.baseName.startsWith(library + QLatin1Char('.'))) return true;
                        }
                        return false;
                      }});
  }
  platform::LeftVisible left;
  const int settled = platform::RemoveStaleTemporaryFiles(scopes, &left, RegisterFromNote);
  if (left.empty()) return settled;  // nothing to tell: no settings file is read for it
  // The start chooses the letter itself afterwards; the message is in the one the learner reads.
  const QString letter = g_UILanguage;
  g_UILanguage = StartLanguage(openedLibrary);
  TellLeftVisible(left, true);
  g_UILanguage = letter;
  return settled;
}

void TellLeftVisible(const platform::LeftVisible& left, bool stopped) {
  if (left.empty()) return;
  // Looking a text up resolves an empty language letter; the start-up chooses the letter itself
  // afterwards, so the lookup leaves it as it was.
  const QString letter = g_UILanguage;
  QString text = stopped ? Text("Stopped", "The program was stopped while it replaced some of your files. Nothing was deleted.")
                         : Text("NotFinished", "The download could not finish replacing some of your files and put back "
                                               "what it could. Nothing was deleted.");
  for (const Reason& reason : kReasons) {
    const QStringList& paths = left.*reason.paths;
    if (!paths.isEmpty()) text += QStringLiteral("\n\n") + Text(reason.key, reason.english) + QLatin1Char('\n') + paths.join(QLatin1Char('\n'));
  }
  g_UILanguage = letter;
  platform::MsgBox(text);
}

QString RegistrationNote(const QString& code, const QString& name) { return code + QLatin1Char('\n') + name; }

bool RegisterFromNote(const QString& folder, const QString& note) {
  const qsizetype split = note.indexOf(QLatin1Char('\n'));
  if (split < 0) return true;  // no registration of this program's: nothing to do
  return RegisterDownloadedLibrary(folder, note.left(split), note.mid(split + 1));
}
