// The user's guide that the page list opens: the copy beside the built
// programs must be whole, and every picture and link in it must be found.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QXmlStreamReader>

namespace qx {
namespace {

// The attributes stay as the text written in the page. One that is absent becomes an empty string,
// so a picture without a width fails the size comparison instead of being passed over.
struct Picture {
  QString src;
  QString alt;
  QString width;
  QString height;
};

// One pass of ReadGuide fills this, with the lists in page order. An empty parseError means that
// the reader reached the end of the page without a mistake.
struct GuidePage {
  QString parseError;
  QString language;
  QString charset;
  QStringList ids;
  QStringList links;
  // Holds two kinds of text: names of elements that load something, and attribute values that
  // contain "://".
  QStringList outsideReferences;
  QList<Picture> pictures;
};

// The page is written as well-formed XML (void elements closed), so an XML
// reader finds any tag left open or closed twice.
GuidePage ReadGuide(const QString& path) {
  GuidePage page;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    // The lists stay empty here, so a loop over them would check nothing. The tests therefore ask
    // for a filled list first.
    page.parseError = QStringLiteral("cannot open ") + path;
    return page;
  }
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = xml.attributes();
    const QStringView name = xml.name();
    if (a.hasAttribute(QStringLiteral("id"))) page.ids << a.value(QStringLiteral("id")).toString();
    if (name == u"html") page.language = a.value(QStringLiteral("lang")).toString();
    if (name == u"meta" && a.hasAttribute(QStringLiteral("charset"))) {
      page.charset = a.value(QStringLiteral("charset")).toString();
    }
    if (name == u"a") page.links << a.value(QStringLiteral("href")).toString();
    if (name == u"img") {
      page.pictures << Picture{a.value(QStringLiteral("src")).toString(),
                               a.value(QStringLiteral("alt")).toString(),
                               a.value(QStringLiteral("width")).toString(),
                               a.value(QStringLiteral("height")).toString()};
    }
    // These count by their name alone. Even a style sheet lying beside the page is reported, since
    // the page has to be whole in one file.
    if (name == u"link" || name == u"script" || name == u"iframe" || name == u"object") {
      page.outsideReferences << name.toString();
    }
    // The attributes of each element are searched, not just href and src, so an address in a style
    // or data attribute is found too.
    for (const QXmlStreamAttribute& attribute : a) {
      if (attribute.value().contains(u"://"))
        page.outsideReferences << attribute.value().toString();
    }
  }
  // An error also ends the loop above, so the lists then hold just what stood before the mistake.
  if (xml.hasError()) {
    page.parseError = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
  }
  return page;
}

class GuidePageTest : public ::testing::Test {
 protected:
  // Must stay above page_, whose initialiser uses it: members are initialised in the order of
  // their declaration.
  const QString folder_ = QStringLiteral(QX_BIN_DIR);
  const GuidePage page_ = ReadGuide(folder_ + QStringLiteral("/QxBar.html"));
};

TEST_F(GuidePageTest, IsAWholeJapanesePageWithNothingFromOutside) {
  EXPECT_EQ(page_.parseError, QString());
  EXPECT_EQ(page_.language, QStringLiteral("ja"));
  EXPECT_EQ(page_.charset.toLower(), QStringLiteral("utf-8"));
  EXPECT_EQ(page_.outsideReferences, QStringList());
  // The set drops repeats: ids a, b, a leave 2 names against 3 in the list.
  EXPECT_EQ(QSet<QString>(page_.ids.begin(), page_.ids.end()).size(), page_.ids.size())
      << "an id given twice: " << page_.ids.join(' ').toStdString();
}

TEST_F(GuidePageTest, EveryLinkLeadsToAPlaceOnThePage) {
  ASSERT_FALSE(page_.links.isEmpty());
  for (const QString& link : page_.links) {
    // An anchor without href was stored as an empty string and fails here. The assertion also
    // makes it right to cut off the first character below.
    ASSERT_TRUE(link.startsWith('#')) << link.toStdString();
    EXPECT_TRUE(page_.ids.contains(link.mid(1))) << "no place named " << link.toStdString();
  }
}

// A picture's written size is its real one, so a window photographed again
// at another size is never squeezed.
TEST_F(GuidePageTest, EveryPictureIsBesideThePageAtItsWrittenSize) {
  ASSERT_FALSE(page_.pictures.isEmpty());
  for (const Picture& picture : page_.pictures) {
    SCOPED_TRACE(picture.src.toStdString());
    EXPECT_FALSE(picture.alt.trimmed().isEmpty());
    const QString path = folder_ + '/' + picture.src;
    ASSERT_TRUE(QFileInfo(path).isFile());
    // A file that cannot be read as a picture gives an invalid size of -1 × -1, which no sensible
    // written size matches.
    const QSize size = QImageReader(path).size();
    EXPECT_EQ(picture.width, QString::number(size.width()));
    EXPECT_EQ(picture.height, QString::number(size.height()));
  }
}

// The reverse of the test above: a picture made for the guide but never used in it fails. Bare
// file names are compared, so a src with a folder in front would not match.
TEST_F(GuidePageTest, EveryPictureOfTheDataFolderIsShown) {
  QStringList shown;
  for (const Picture& picture : page_.pictures) shown << picture.src;
  const QDir data(QStringLiteral(QX_TEST_HELPERS_DIR "/../../data"));
  const QStringList made = data.entryList({QStringLiteral("*.png")}, QDir::Files);
  // A wrong folder gives an empty list, and the loop would then pass without checking a picture.
  ASSERT_FALSE(made.isEmpty());
  for (const QString& name : made) EXPECT_TRUE(shown.contains(name)) << name.toStdString();
}

}  // namespace
}  // namespace qx
