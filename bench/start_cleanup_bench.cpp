// The start-up clean-up with nothing to clean, as almost every start finds it: the program folder,
// the profile folder, the proposed download folder and the folder of every listed library are
// searched for the program's temporaries, each one found asked whether its owner still works on
// it. With 0 and with 50 libraries listed, each in a folder of its own that holds the library, its
// settings and a picture folder.

#include "libraries/stale_download_files.h"
#include "platform/app/folders.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(path.section('/', 0, -2));
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

void StartCleanUp(benchmark::State& state) {
  const QTemporaryDir root;
  const QString program = root.path() + "/program/";
  const QString profile = root.path() + "/profile/";
  QDir().mkpath(program);
  Write(profile + "CORVELSETUP.ini", "[GLOBAL]\r\nISNEW=\r\nLANGUAGE=A\r\n");
  qputenv("USERPROFILE", profile.toUtf8());
  platform::SetProgramFolder(program);
  QByteArray list;
  for (int library = 0; library < state.range(0); ++library) {
    const QString folder = root.path() + QString("/libraries/%1/").arg(library);
    const QString name = QString("Lib%1").arg(library);
    Write(folder + name + ".abc", "\xFF\xFE{\0A\0C\0}\0");
    Write(folder + name + ".ini", "[Normal]\r\n");
    for (int picture = 0; picture < 20; ++picture) Write(folder + name + QString(".JPG/%1.jpg").arg(picture), "jpg");
    list += "[AC:" + name.toUtf8() + "]\r\n@=" + folder.toUtf8() + "\r\n";
  }
  Write(program + "TopicList.ini", list);
  for (auto _ : state) benchmark::DoNotOptimize(RemoveStaleDownloadFiles());
  platform::SetProgramFolder({});
}
BENCHMARK(StartCleanUp)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
