/*
 * Holds news posts as reflected records behind read-only interfaces. A post keeps its descriptive
 * fields as plain values and its rich content as JSON text, which GetContentData turns into typed
 * elements when asked. An element is handed out as INewsContentData, whose Type tells its kind,
 * and the interface of that kind gives the remaining values. VT_VIEW declares a getter in an
 * interface and VT_VIEW_OF supplies it from the member of the same name, so the two names must
 * agree.
 */
#pragma once

// News posts with their rich content.

#include "data/profile/RecordView.h"
#include "engine/json/Json.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT::DataContainers {

enum class NewsType : std::int32_t { Banner = 0, Internal = 1, External = 2 };
// The names are restated by hand here, so a value added to the enum has to be added to this list
// too; the same holds for the enums below.
VT_ENUM(NewsType, Banner, Internal, External);

enum class NewsCategory : std::int32_t { Fixed = 0, Common = 1 };
VT_ENUM(NewsCategory, Fixed, Common);

enum class NewsTheme : std::int32_t {
    Strategy = 0,
    PatchNotes = 1,
    Esports = 2,
    News = 3,
    Community = 4,
    Fun = 5,
    Poll = 6,
    DevDiary = 7
};
VT_ENUM(NewsTheme, Strategy, PatchNotes, Esports, News, Community, Fun, Poll, DevDiary);

// Zero is divider, which is also what an element's Type holds until it is set.
enum class NewsContentType : std::int32_t { divider = 0, text = 1, image = 2, card = 3, deck = 4, share = 5, poll = 6 };
VT_ENUM(NewsContentType, divider, text, image, card, deck, share, poll);

// The kinds inherit this as a virtual base, so getting from it to a kind's interface takes a
// dynamic_cast; a static_cast down from a virtual base does not compile.
class INewsContentData {
public:
    virtual ~INewsContentData() = default;
    VT_VIEW(NewsContentType, Type);
};

// One element of a news post's content; the classes below are its kinds.
class ANewsContentData : public virtual INewsContentData {
    VT_REFLECTABLE(ANewsContentData);

public:
    // The derived kinds do not set this themselves: a TextContentData built by hand reports
    // divider until Type is assigned.
    NewsContentType Type = NewsContentType::divider;

    VT_VIEW_OF(Type)

protected:
    // Protected, so that outside code creates one of the kinds and not a bare element.
    ANewsContentData() = default;
};

// Adds no values; the inherited default of Type already fits it.
class DividerContentData final : public ANewsContentData {
    VT_REFLECTABLE(DividerContentData);
};

class ITextContentData : public virtual INewsContentData {
public:
    // Returned by reference, so the text is good only while the element lives; copy it to keep it
    // longer.
    VT_VIEW(const std::string&, Text);
};

// Both bases lead to INewsContentData, and virtual inheritance merges them into one subobject.
// That lets the GetType of ANewsContentData serve ITextContentData as well; with plain inheritance
// that second GetType would stay unimplemented and the class abstract.
class TextContentData final : public ANewsContentData, public ITextContentData {
    VT_REFLECTABLE(TextContentData);

public:
    std::string Text;

    VT_VIEW_OF(Text)
};

class IImageContentData : public virtual INewsContentData {
public:
    VT_VIEW(const std::string&, URL);
};

class ImageContentData final : public ANewsContentData, public IImageContentData {
    VT_REFLECTABLE(ImageContentData);

public:
    std::string URL;

    VT_VIEW_OF(URL)
};

class ICardContentData : public virtual INewsContentData {
public:
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, Text);
};

class CardContentData final : public ANewsContentData, public ICardContentData {
    VT_REFLECTABLE(CardContentData);

public:
    // A card identifier.
    std::string Id;
    std::string Text;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(Text)
};

class IDeckContentData : public virtual INewsContentData {
public:
    VT_VIEW(const std::string&, Header);
    VT_VIEW(const std::string&, Subheader);
    VT_VIEW(const NullableList<std::string>&, Ids);
};

class DeckContentData final : public ANewsContentData, public IDeckContentData {
    VT_REFLECTABLE(DeckContentData);

public:
    std::string Header;
    std::string Subheader;
    // Card identifiers.
    NullableList<std::string> Ids;

    VT_VIEW_OF(Header)
    VT_VIEW_OF(Subheader)
    VT_VIEW_OF(Ids)
};

// Has a Text of its own but is unrelated to ITextContentData, as is the card interface: casting a
// share or card element to ITextContentData gives null.
class IShareContentData : public virtual INewsContentData {
public:
    VT_VIEW(const std::string&, Text);
    VT_VIEW(const std::string&, URL);
};

class ShareContentData final : public ANewsContentData, public IShareContentData {
    VT_REFLECTABLE(ShareContentData);

public:
    std::string Text;
    std::string URL;

    VT_VIEW_OF(Text)
    VT_VIEW_OF(URL)
};

class IAnswerData {
public:
    virtual ~IAnswerData() = default;
    VT_VIEW(const std::string&, Answer);
};

// One answer of a poll.
class AnswerData : public IAnswerData {
    VT_REFLECTABLE(AnswerData);

public:
    std::string Answer;

    VT_VIEW_OF(Answer)
};

class IPollContentData : public virtual INewsContentData {
public:
    VT_VIEW(const std::string&, Header);
    VT_VIEW(const std::string&, StartDate);
    VT_VIEW(const std::string&, EndDate);
    VT_VIEW(ViewList<IAnswerData>, Answers);
};

class PollContentData final : public ANewsContentData, public IPollContentData {
    VT_REFLECTABLE(PollContentData);

public:
    std::string Header;
    std::string StartDate;
    std::string EndDate;
    // Differs in name and element type from the Answers view, which is why GetAnswers is written
    // out below instead of using VT_VIEW_OF.
    NullableList<AnswerData> AnswerList;

    VT_VIEW_OF(Header)
    VT_VIEW_OF(StartDate)
    VT_VIEW_OF(EndDate)
    ViewList<IAnswerData> GetAnswers() const override { return AnswerList; }
};

class INewsData {
public:
    virtual ~INewsData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, CrossId);
    VT_VIEW(const std::string&, Title);
    VT_VIEW(const std::string&, Category);
    VT_VIEW(const std::string&, Subtitle);
    VT_VIEW(const std::string&, Description);
    // A text, unlike the Type of a content element, which is a NewsContentType.
    VT_VIEW(const std::string&, Type);
    VT_VIEW(const std::string&, Theme);
    VT_VIEW(const std::string&, LinkURL);
    VT_VIEW(const std::string&, PostId);
    VT_VIEW(const std::string&, ImageURL);
    VT_VIEW(const NullableList<std::string>&, Platforms);
    VT_VIEW(const NullableList<std::string>&, Countries);
    VT_VIEW(const std::string&, Language);
    VT_VIEW(const std::string&, PublicationDate);
    VT_VIEW(std::int32_t, LifeTime);
    VT_VIEW(const std::string&, CreatedAtDate);
    VT_VIEW(const std::string&, EndDat);
    VT_VIEW(bool, IsCritical);
    // The content elements, a new list on every call: empty without content; an element whose type names no
    // content kind is skipped. Content that is not a JSON array, or an element without "type", fails the
    // whole read.
    virtual Engine::JsonResult<std::vector<std::shared_ptr<const INewsContentData>>> GetContentData() const = 0;
};

// One news post (GET "/news/v1").
class NewsData : public INewsData {
    VT_REFLECTABLE(NewsData);

public:
    std::string Id;
    std::string CrossId;
    std::string Title;
    // A NewsCategory word, as Type and Theme are NewsType and NewsTheme words; the news model reads them ignoring
    // letter case.
    std::string Category;
    std::string Subtitle;
    std::string Description;
    std::string Type;
    std::string Theme;
    std::string LinkURL;
    std::string PostId;
    std::string ImageURL;
    NullableList<std::string> Platforms;
    NullableList<std::string> Countries;
    std::string Language;
    // The dates are the decimal text of Unix milliseconds (UTC).
    std::string PublicationDate;
    std::int32_t LifeTime = 0;
    std::string CreatedAtDate;
    std::string EndDat;
    bool IsCritical = false;
    // The post's content elements, as the JSON text of an array.
    std::string content;

    // Callers have three outcomes to handle: a failure, a success with an empty list, and a
    // success with elements. The elements are shared and const, so one may be kept after the list
    // is gone but not changed.
    Engine::JsonResult<std::vector<std::shared_ptr<const INewsContentData>>> GetContentData() const override;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(CrossId)
    VT_VIEW_OF(Title)
    VT_VIEW_OF(Category)
    VT_VIEW_OF(Subtitle)
    VT_VIEW_OF(Description)
    VT_VIEW_OF(Type)
    VT_VIEW_OF(Theme)
    VT_VIEW_OF(LinkURL)
    VT_VIEW_OF(PostId)
    VT_VIEW_OF(ImageURL)
    VT_VIEW_OF(Platforms)
    VT_VIEW_OF(Countries)
    VT_VIEW_OF(Language)
    VT_VIEW_OF(PublicationDate)
    VT_VIEW_OF(LifeTime)
    VT_VIEW_OF(CreatedAtDate)
    VT_VIEW_OF(EndDat)
    VT_VIEW_OF(IsCritical)
};

} // namespace VT::DataContainers
