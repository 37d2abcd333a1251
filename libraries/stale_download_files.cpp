#include "libraries/stale_download_files.h"

#include "core/language_bas.h"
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
  QStringList notPutBack;
  const int settled = platform::RemoveStaleTemporaryFiles(scopes, &notPutBack);
  TellNotPutBack(notPutBack);
  return settled;
}

void TellNotPutBack(const QStringList& paths) {
  if (paths.isEmpty()) return;
  // Looking the text up resolves an empty language letter; the start-up chooses the letter itself
  // afterwards, so the lookup leaves it as it was.
  const QString letter = g_UILanguage;
  const QString text = GetMessageText(
      QStringLiteral("stale_download_files"), QStringLiteral("NotPutBack"),
      QStringLiteral("The program was stopped while it replaced some of your files. What it could not put back "
                     "under its own name, because another entry holds that name now, is kept here; nothing was "
                     "deleted:"));
  g_UILanguage = letter;
  platform::MsgBox(text + QStringLiteral("\n") + paths.join(QLatin1Char('\n')));
}
