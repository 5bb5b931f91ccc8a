/*
 * Maps a news entry and its content records to JSON, and expands the entry's content on demand.
 * The content stays as text while the entry is read; GetContentData later parses it as an array,
 * finds each element's kind with ContentTypeOf and lets ReadContent build the matching record.
 * Text that is not a JSON array, or an element without a "type", fails the call, while an element
 * of unknown kind or one that cannot be read is skipped. Nothing is cached, so a repeated call
 * parses again and returns new records.
 */
#include "data/messages/NewsData.h"

#include "data/messages/detail/TokenReader.h"

#include "data/json/JsonSerializationExtension.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/text/Ascii.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

namespace VT::DataContainers {

VT_DESCRIBE(TextContentData) {
    VT_BASE(ANewsContentData);
    VT_FIELD(Text).JsonName("text");
}

VT_DESCRIBE(ImageContentData) {
    VT_BASE(ANewsContentData);
    VT_FIELD(URL).JsonName("url");
}

VT_DESCRIBE(CardContentData) {
    VT_BASE(ANewsContentData);
    VT_FIELD(Id).JsonName("id");
    VT_FIELD(Text).JsonName("text");
}

VT_DESCRIBE(DeckContentData) {
    VT_BASE(ANewsContentData);
    VT_FIELD(Header).JsonName("header");
    VT_FIELD(Subheader).JsonName("subheader");
    VT_FIELD(Ids).JsonName("ids");
}

VT_DESCRIBE(ShareContentData) {
    VT_BASE(ANewsContentData);
    VT_FIELD(Text).JsonName("text");
    VT_FIELD(URL).JsonName("url");
}

// Has no VT_BASE because an answer is not a content kind of its own; GetContentData has no case
// for it.
VT_DESCRIBE(AnswerData) {
    VT_FIELD(Answer).JsonName("answer");
}

VT_DESCRIBE(PollContentData) {
    VT_BASE(ANewsContentData);
    VT_FIELD(Header).JsonName("header");
    VT_FIELD(StartDate).JsonName("startDate");
    VT_FIELD(EndDate).JsonName("endDate");
    VT_FIELD(AnswerList).JsonName("answerList");
}

VT_DESCRIBE(NewsData) {
    VT_FIELD(Id).JsonName("id");
    VT_FIELD(CrossId).JsonName("crossId");
    VT_FIELD(Title).JsonName("title");
    VT_FIELD(Category).JsonName("category");
    VT_FIELD(Subtitle).JsonName("subtitle");
    VT_FIELD(Description).JsonName("description");
    VT_FIELD(Type).JsonName("type");
    VT_FIELD(Theme).JsonName("theme");
    VT_FIELD(LinkURL).JsonName("link");
    VT_FIELD(PostId).JsonName("postId");
    VT_FIELD(ImageURL).JsonName("imageUrl");
    VT_FIELD(Platforms).JsonName("platforms");
    VT_FIELD(Countries).JsonName("countries");
    VT_FIELD(Language).JsonName("language");
    VT_FIELD(PublicationDate).JsonName("publicationDate");
    VT_FIELD(LifeTime).JsonName("lifeTime");
    VT_FIELD(CreatedAtDate).JsonName("createdAt");
    VT_FIELD(EndDat).JsonName("endDate");
    VT_FIELD(IsCritical).JsonName("isCritical");
    // Bound without a JsonName, unlike the fields above. It holds JSON as text, which
    // GetContentData parses separately.
    VT_FIELD(content);
}

// Supplies the "type" key to the content kinds, which name this record in VT_BASE.
VT_DESCRIBE(ANewsContentData) {
    VT_FIELD(Type).JsonName("type");
}

// A divider carries nothing beyond its type, so the base is its whole description.
VT_DESCRIBE(DividerContentData) {
    VT_BASE(ANewsContentData);
}

namespace {

template <class T>
std::shared_ptr<const INewsContentData> ReadContent(const nlohmann::ordered_json& element, NewsContentType type) {
    auto record = std::make_shared<T>();
    const Engine::JsonStatus status = Engine::Json::ReadInto(
        Engine::JsonValue(element), record.get(), Engine::TypeOf<T>(), JsonSerializationExtension::ReaderSettings());
    // The null pointer tells GetContentData to leave the element out; the reader's error text is
    // dropped.
    if (!status) {
        return nullptr;
    }
    // Set after the read, so the kind that ContentTypeOf resolved stands whatever the reader
    // stored from "type".
    record->Type = type;
    return record;
}

// The content kind a "type" value names, by name ignoring letter case or by number; none when it names
// no kind.
std::optional<NewsContentType> ContentTypeOf(const nlohmann::ordered_json& type) {
    std::string text;
    if (type.is_string()) {
        text = type.get<std::string>();
    } else if (type.is_number_integer()) {
        // Numbers go through text so that 3 and "3" take the same path below.
        text = std::to_string(type.get<std::int64_t>());
    } else {
        return std::nullopt;
    }
    const Engine::EnumInfo& info = *Engine::TypeOf<NewsContentType>().Enum();
    // Names are tried first; only a text that matches none of them is read as a number.
    for (const Engine::EnumInfo::Entry& entry : info.Entries()) {
        if (Engine::EqualsIgnoreCase(entry.Name, text)) {
            return static_cast<NewsContentType>(entry.Value);
        }
    }
    std::int64_t number = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), number);
    // Accepts a whole decimal from 0 to 6: "4" passes, while "4x", "-1" and "7" give none. A new
    // kind numbered above 6 needs this bound raised as well as a case in GetContentData.
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || number < 0 ||
        number > 6) {
        return std::nullopt;
    }
    return static_cast<NewsContentType>(number);
}

} // namespace

Engine::JsonResult<std::vector<std::shared_ptr<const INewsContentData>>> NewsData::GetContentData() const {
    std::vector<std::shared_ptr<const INewsContentData>> elements;
    // Empty text means an entry without content; it returns here because an empty text is not
    // valid JSON and would fail the parse.
    if (content.empty()) {
        return elements;
    }
    auto parsed = Engine::JsonValue::Parse(content);
    if (!parsed) {
        return Engine::JsonError{"the news content is not JSON: " + parsed.Error()};
    }
    const nlohmann::ordered_json& array = parsed->Node();
    if (!array.is_array()) {
        return Engine::JsonError{"the news content is not a JSON array"};
    }
    for (const auto& element : array) {
        const Engine::JsonNode* named = DataContainers::Detail::FindMember(element, "type");
        if (!named) {
            return Engine::JsonError{"a news content element has no \"type\""};
        }
        const std::optional<NewsContentType> type = ContentTypeOf(*named);
        if (!type) {
            // An element such as {"type": 9} is passed over, and the ones after it are still read.
            continue;
        }
        std::shared_ptr<const INewsContentData> record;
        // There is no default, so a kind without a case leaves record null and its element is
        // dropped below.
        switch (*type) {
        case NewsContentType::divider:
            record = ReadContent<DividerContentData>(element, *type);
            break;
        case NewsContentType::text:
            record = ReadContent<TextContentData>(element, *type);
            break;
        case NewsContentType::image:
            record = ReadContent<ImageContentData>(element, *type);
            break;
        case NewsContentType::card:
            record = ReadContent<CardContentData>(element, *type);
            break;
        case NewsContentType::deck:
            record = ReadContent<DeckContentData>(element, *type);
            break;
        case NewsContentType::share:
            record = ReadContent<ShareContentData>(element, *type);
            break;
        case NewsContentType::poll:
            record = ReadContent<PollContentData>(element, *type);
            break;
        }
        // An element the reader cannot make a record of is left out, like one of no known kind.
        if (record) {
            elements.push_back(std::move(record));
        }
    }
    return elements;
}

} // namespace VT::DataContainers
