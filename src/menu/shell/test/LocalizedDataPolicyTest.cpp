/*
 * Checks which address the policy link opens for a given language and document type. The link's
 * opener is replaced by a lambda that records addresses, so no browser is needed. The first part
 * runs against the loaded balance data, and the second rewrites the privacy list and its default
 * in place, then puts them back.
 */
#include "menu/shell/LocalizedDataPolicy.h"
#include "menu/shell/test/MenuFixture.h"

#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace VT::MainMenuClasses::View {
namespace {

using LocalizedDataPolicyTest = Shell::Testing::MenuFixture;

TEST_F(LocalizedDataPolicyTest, EachDocumentOpensInTheSelectedLanguageOrItsDefault) {
    auto social = BalanceRegistryData::SocialNetworksData();
    ASSERT_NE(social, nullptr);
    // Checked here because the list is dereferenced further down.
    ASSERT_TRUE(social->LocalizedPrivacyPolicyUrls);
    std::vector<std::string> opened;
    auto& link = *Engine::GameObject::Create("Link").AddComponent<LocalizedDataPolicy>();
    link._openUrl = [&](const std::string& url) { opened.push_back(url); };
    struct Case {
        const char* Language;
        DataPolicyType Type;
        const char* Url;
    };
    for (const Case& c : {Case{"Russian", DataPolicyType::TermsOfService, "https://voidtide.example/ru/terms"},
                          Case{"Russian", DataPolicyType::PrivacyPolicy, "https://voidtide.example/ru/privacy"},
                          Case{"Thai", DataPolicyType::PrivacyPolicy, "https://voidtide.example/th/privacy"},
                          Case{"English", DataPolicyType::TermsOfService, "https://voidtide.example/en/terms"}}) {
        Localization::SetLanguage(c.Language);
        ASSERT_EQ(Localization::SelectedLanguage(), c.Language);
        link._dataPolicyType = c.Type;
        // Emptied for each case, so the comparison also proves that one call opens exactly one
        // address.
        opened.clear();
        link.OpenDataPolicy();
        EXPECT_EQ(opened, std::vector<std::string>{c.Url}) << c.Language;
    }

    // Languages match without regard to case, the first match wins, and a language with no entry takes the
    // default; the terms keep their own list.
    auto& privacy = *social->LocalizedPrivacyPolicyUrls;
    // The name privacy refers to the list inside the record itself, so a copy is needed to restore
    // it after the edits below.
    const auto kept = privacy;
    social->DefaultPrivacyPolicyUrl = "https://voidtide.example/default/privacy";
    const auto entry = [](const char* language, const char* url) {
        DataContainers::LocalizedDataPolicyUrl made;
        made.Language = language;
        made.Url = url;
        return made;
    };
    // Both entries match "Thai" once case is ignored. The exact spelling stands second, so opening
    // the "upper" address shows that order decides, not the closer match.
    privacy = {entry("THAI", "https://voidtide.example/upper/privacy"),
               entry("Thai", "https://voidtide.example/second/privacy")};
    Localization::SetLanguage("Thai");
    link._dataPolicyType = DataPolicyType::PrivacyPolicy;
    opened.clear();
    link.OpenDataPolicy();
    // The replaced list has no Russian entry, so this call falls back to the default address set
    // above.
    Localization::SetLanguage("Russian");
    link.OpenDataPolicy();
    // Russian is still selected, and the terms still open their Russian address, because just the
    // privacy list was replaced.
    link._dataPolicyType = DataPolicyType::TermsOfService;
    link.OpenDataPolicy();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://voidtide.example/upper/privacy",
                                                "https://voidtide.example/default/privacy",
                                                "https://voidtide.example/ru/terms"}));
    privacy = kept;
    social->DefaultPrivacyPolicyUrl = "https://voidtide.example/en/privacy";

    // Without a browser nothing opens and nothing breaks.
    link._openUrl = nullptr;
    link.OpenDataPolicy();
    // The language is set through a static call and is not tied to the link, so the test ends by
    // selecting English.
    Localization::SetLanguage("English");
}

} // namespace
} // namespace VT::MainMenuClasses::View
