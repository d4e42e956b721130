// The find window on a full Gp.INI (2970 named groups of ten apps): from one
// keystroke in its text box to the matches drawn, and its opening, which
// reads the profile into its index once.
#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "bench_support.h"
#include "find/frm_find.h"
#include "profile/large_profiles.h"
#include "support/driver.h"
#include "support/test_platform.h"

namespace {

QTemporaryDir* gFixtures = nullptr;

// The same profile with Japanese titles of every width and kana: the
// folding then has work on every title.
QByteArray JapaneseGpIni() {
  const QStringList titles = {"メモ帳",       "ﾃｷｽﾄｴﾃﾞｨﾀ",       "表計算ソフト", "ぷよぷよ",
                              "Ｗｏｒｄ文書", "画像ビューア",    "ﾒｰﾙ",          "電卓",
                              "ターミナル",   "Firefox ブラウザ"};
  QString ini = QStringLiteral("[Settei]\r\nUpDown=T\r\nHyoji=F\r\n");
  for (int g = 1; g <= qx::kGroupCount; ++g) {
    ini += QStringLiteral("[Gp%1]\r\nGpName=グループ%1\r\n").arg(g);
    for (int k = 1; k <= 10; ++k) {
      ini += QStringLiteral("AppName%1=%2 %3\r\nExeName%1=/opt/app%1/bin/app\r\n")
                 .arg(k)
                 .arg(titles[k - 1])
                 .arg(g);
    }
  }
  return qx::test::Cp932(ini);
}

struct Find {
  explicit Find(const QByteArray& gpIni) {
    qx::test::WriteFileBytes(test.GpIni(), gpIni);
    test.state.gGpIni = test.GpIni();
    bar = test.desktop.CreateForm(barEvents);
    bar->Move(196 * 15, 0, 632 * 15, 20 * 15);
    bar->Show();
  }
  std::unique_ptr<qx::FrmFind> Open() {
    auto find = std::make_unique<qx::FrmFind>(test.platform, test.state, *bar);
    if (!find->Load()) return nullptr;
    find->Window().SetTopmost(true);
    return find;
  }
  qx::test::TestPlatform test;
  qx::FormEvents barEvents;
  std::unique_ptr<qx::Form> bar;
};

// One keystroke per iteration, through the keys typed and taken back again,
// each one matched over the whole index and its rows drawn.
void Keystrokes(benchmark::State& state, const QByteArray& gpIni, const char* typed) {
  Find fixture(gpIni);
  std::unique_ptr<qx::FrmFind> find = fixture.Open();
  if (!find) {
    state.SkipWithError("the find window did not open");
    return;
  }
  auto* edit = qx::test::WidgetOf(find->Window())->findChild<QLineEdit*>();
  const QString keys = QString::fromUtf8(typed);
  qsizetype at = 0;
  bool typing = true;
  for (auto _ : state) {
    if (typing) {
      QTest::keyClick(edit, keys.at(at).toLatin1());
    } else {
      QTest::keyClick(edit, Qt::Key_Backspace);
    }
    state.PauseTiming();
    if (at + 1 == keys.size() && typing && find->Shown().empty()) {
      state.SkipWithError("nothing matched");
      break;
    }
    at += typing ? 1 : -1;
    if (at == keys.size()) typing = false;
    if (at == 0) typing = true;
    state.ResumeTiming();
  }
}

void BM_KeystrokeLatinTitles(benchmark::State& state) {
  Keystrokes(state, qx::testing::FullGpIni(), "applic");
}
BENCHMARK(BM_KeystrokeLatinTitles)->Unit(benchmark::kMillisecond);

// Romaji typed before conversion, matched as kana as well.
void BM_KeystrokeRomajiJapaneseTitles(benchmark::State& state) {
  Keystrokes(state, JapaneseGpIni(), "ta-minaru");
}
BENCHMARK(BM_KeystrokeRomajiJapaneseTitles)->Unit(benchmark::kMillisecond);

void BM_OpenFindWindow(benchmark::State& state) {
  Find fixture(JapaneseGpIni());
  for (auto _ : state) {
    std::unique_ptr<qx::FrmFind> find = fixture.Open();
    state.PauseTiming();
    if (!find || find->Window().Canvas().Width() != qx::kFindWidth) {
      state.SkipWithError("the find window did not open");
      break;
    }
    find.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenFindWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qx::bench::RunDesktopBenchmarks(argc, argv, gFixtures); }
