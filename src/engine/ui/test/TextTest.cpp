#include "UiFixture.h"

#include "engine/math/ColorUtility.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"

#include <gmock/gmock.h>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

struct TextTest : UiFixture {
    Text* label = nullptr;
    TextTest() {
        GameObject& go = CreateUIObject("Label", &Root());
        Rect(go).setSizeDelta({200, 50});
        label = go.AddComponent<Text>();
        label->setFontSize(20);
    }
};

TEST_F(TextTest, ParsesTheMarkupTheScreensUse) {
    struct Case {
        const char* markup;
        const char* parsed;
    };
    // Known tags vanish from the parsed text and a sprite leaves no character in it, while unknown
    // tags and bad colour values stay as typed. A noparse that is not closed lasts to the end of
    // the text.
    const Case cases[] = {
        {"plain", "plain"},
        {"<sprite=0>123<sprite=1>", "123"},
        {"<color=#0EC2C8><u>terms</u></color>", "terms"},
        {"LVL<size=26>{0}</size>", "LVL{0}"},
        {"<b>bold</b> <i>it</i>", "bold it"},
        {"a <unknown> tag", "a <unknown> tag"},
        {"broken <color=#zz>x", "broken <color=#zz>x"},
        {"1 < 2 > 0", "1 < 2 > 0"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"<noparse><b>x</b></noparse> <b>y</b>", "<b>x</b> y"},
        {"<noparse><sprite=0>", "<sprite=0>"},
        {"a<noparse></noparse>b", "ab"},
    };
    for (const Case& c : cases) {
        label->setText(c.markup);
        EXPECT_EQ(label->GetParsedText(), c.parsed) << c.markup;
    }
    label->setRichText(false);
    label->setText("<u>x</u>");
    EXPECT_EQ(label->GetParsedText(), "<u>x</u>");
}

TEST_F(TextTest, EscapedTextShowsAsTypedWhateverMarkupItHolds) {
    // The third sample holds a closing noparse tag, which would end a plain noparse wrapper early
    // and let the colour tag take effect.
    for (const char* typed : {"<b>Bob</b>", "<sprite=3>", "</noparse><color=red>x", "a<b", "<<noparse>>"}) {
        label->setText(TextMarkup::Escape(typed));
        EXPECT_EQ(label->GetParsedText(), typed);
        for (const TextElement& element : label->elements()) {
            EXPECT_FALSE(element.bold || element.isSprite()) << typed;
        }
    }
}

TEST_F(TextTest, ElementsCarrySpritesColoursUnderlineAndLinks) {
    label->setColor(Color::white);
    label->setText("<sprite=0>7 <link=https://terms><color=#0EC2C8><u>two words</u></color></link>!");
    const auto& elements = label->elements();
    // The sprite is element 0, then come 7 and a space, the nine characters of the link at 3 to
    // 11, and the exclamation mark at 12. An element's link is an index into links(), or -1 for
    // none.
    ASSERT_EQ(elements.size(), 13U);
    EXPECT_TRUE(elements[0].isSprite());
    EXPECT_EQ(elements[0].spriteIndex, 0);
    EXPECT_EQ(elements[1].character, "7");
    EXPECT_EQ(elements[1].color, Color::white);
    Color teal;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#0EC2C8", teal));
    EXPECT_EQ(elements[3].color, teal);
    EXPECT_TRUE(elements[3].underline);
    EXPECT_EQ(elements[3].link, 0);
    EXPECT_FALSE(elements[12].underline);
    EXPECT_EQ(elements[12].link, -1);
    ASSERT_EQ(label->links().size(), 1U);
    const TextLink& link = label->links()[0];
    EXPECT_EQ(link.id, "https://terms");
    EXPECT_EQ(link.text, "two words");
    EXPECT_EQ(link.firstElementIndex, 3);
    EXPECT_EQ(link.elementCount, 9);
}

TEST_F(TextTest, SizeTagsAndHeadlessMetrics) {
    label->setText("ab<size=40>c</size>");
    EXPECT_FLOAT_EQ(label->elements()[2].size, 40);
    EXPECT_FLOAT_EQ(label->preferredWidth(), 10 + 10 + 20);
    // The size 40 character widens the line but does not make it higher: 1.2 x 20 = 24.
    EXPECT_FLOAT_EQ(label->preferredHeight(), 24) << "one line of 1.2 font sizes";
    // The string holds one real line break and ends in a backslash followed by the letter n; the
    // label counts two lines.
    label->setText("a\nb\\n");
    EXPECT_EQ(label->lineCount(), 2);
    label->setText("");
    EXPECT_EQ(label->lineCount(), 0);
    EXPECT_FLOAT_EQ(label->preferredHeight(), 0);
}

TEST_F(TextTest, WrapsAtSpacesToTheRectWidth) {
    // 200 wide, 10 per character: "aaaaa bbbbb ccccc" needs 170 on one line.
    label->setText("aaaaa bbbbb ccccc dddd");
    // All 22 characters would need 220, so dddd goes to a second line.
    EXPECT_EQ(label->lineCount(), 2);
    EXPECT_FLOAT_EQ(label->preferredHeight(), 48);
    label->setEnableWordWrapping(false);
    EXPECT_EQ(label->lineCount(), 1);
    label->setCharacterSpacing(50); // +10 per character
    EXPECT_FLOAT_EQ(label->preferredWidth(), 22 * 20);
}

TEST_F(TextTest, AutoSizingDrawsAtTheLargestSizeThatFitsTheRect) {
    // 200 x 50; a character advances half its size, a line is 1.2 sizes high; sizes 18 to 72.
    struct Case {
        const char* text;
        bool autoSizing;
        float drawn;
        int lines;
    };
    // At size 40 a character takes 20, so ten fit on a line: aaaaa, bbbbb and "ccccc dddd" make
    // three lines. With two lines, 2 x 1.2 x size = 50 gives about 20.83, and the first 17
    // characters then take about 177 of the 200.
    const Case cases[] = {
        {"aaaaa bbbbb ccccc dddd", false, 40, 3},
        {"aaaaa bbbbb ccccc dddd", true, 50 / 2.4F, 2},                                // two lines fill the height
        {"ab", true, 50 / 1.2F, 1},                                                    // the height caps one line
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", true, 18, 1}, // nothing fits: the minimum
    };
    for (const Case& c : cases) {
        label->setFontSize(40);
        label->setText(c.text);
        label->setEnableAutoSizing(c.autoSizing);
        EXPECT_NEAR(label->drawnFontSize(), c.drawn, 0.02F) << c.text;
        EXPECT_EQ(label->lineCount(), c.lines) << c.text;
    }
    // Auto sizing is still on from the last case, yet the height comes from the font size of 40,
    // not from the drawn size.
    label->setText("aaaaa bbbbb ccccc dddd");
    EXPECT_FLOAT_EQ(label->preferredHeight(), 3 * 48) << "the layout keeps the font size's lines";
}

TEST_F(TextTest, FontMaterialIsAnOwnCopy) {
    auto shared = std::make_shared<Material>("UI/Text Outline", "Outline");
    label->setFontSharedMaterial(shared);
    // Asking for fontMaterial gives the label its own copy, which then takes the place of the
    // shared one; further calls return that same copy instead of making another.
    auto own = label->fontMaterial();
    EXPECT_NE(own, shared);
    own->SetColor("_UnderlayColor", Color::red);
    EXPECT_FALSE(shared->HasProperty("_UnderlayColor"));
    EXPECT_EQ(label->fontMaterial(), own);
    EXPECT_EQ(label->fontSharedMaterial(), own);
    label->setEnableVertexGradient(true);
    label->setColorGradient(VertexGradient(Color::red, Color::red, Color::blue, Color::blue));
    EXPECT_TRUE(label->enableVertexGradient());
    EXPECT_EQ(label->colorGradient().bottomLeft, Color::blue);
}

} // namespace
} // namespace Engine::Testing
