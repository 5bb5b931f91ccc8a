#pragma once

#include "backend/client/BackendServices.h"
#include "core/util/DateTime.h"
#include "data/messages/NewsData.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::Models {

using DataContainers::NewsContentType;

class ANewsContentModel {
public:
    virtual ~ANewsContentModel() = default;
    NewsContentType ContentType = NewsContentType::divider;
};
class DividerContentModel : public ANewsContentModel {};
class TextContentModel : public ANewsContentModel {
public:
    std::string Text;
};
class ImageContentModel : public ANewsContentModel {
public:
    std::string URL;
};
class CardContentModel : public ANewsContentModel {
public:
    std::string Id;
    std::string Text;
};
class DeckContentModel : public ANewsContentModel {
public:
    std::string Header;
    std::string Subheader;
    std::vector<std::string> CardIds;
};
class ShareContentModel : public ANewsContentModel {
public:
    std::string Text;
    std::string URL;
};
class AnswerModel {
public:
    std::string Answer;
};
class PollContentModel : public ANewsContentModel {
public:
    std::string Header;
    DateTime StartDate;
    DateTime EndDate;
    std::vector<AnswerModel> Answers;
};

// One news post with its content blocks.
class NewsModel {
public:
    virtual ~NewsModel() = default;
    std::string Id, CrossId, Title, Subtitle, Description;
    DataContainers::NewsCategory Category = DataContainers::NewsCategory::Common;
    DataContainers::NewsType Type = DataContainers::NewsType::Banner;
    DataContainers::NewsTheme Theme = DataContainers::NewsTheme::News;
    std::string LinkURL, PostId, ImageURL;
    std::vector<std::string> Platforms, Countries;
    std::string Language;
    std::int32_t LifeTime = 0;
    bool IsCritical = false;
    std::string PublicationDateStr, EndDateStr;
    DateTime PublicationDate, CreatedAt, EndDate;
    std::vector<std::shared_ptr<ANewsContentModel>> Content;

    // False (the model half filled) when a date does not read: such a post is not shown.
    virtual bool UpdateFrom(const DataContainers::INewsData& data);
};

} // namespace VT::Models

namespace VT::Transport {

// The news posts for the player's platform, country and language. Made by the registry in the news slot
// once the client installs it (InstallMenuServices).
class NewsService : public VT::NewsService {
public:
    static constexpr const char* NEWS = "/news/v1";
    using NewsList = std::shared_ptr<const std::vector<std::shared_ptr<Models::NewsModel>>>;

    Engine::Event<void(const NewsList& news)> OnNewsReceived;

    // An answer without a body is an empty list; a post whose dates do not read is skipped (logged).
    virtual std::shared_ptr<AsyncOperation<NewsList>> GetNews(const std::string& country,
                                                              std::function<void(bool, NewsList)> callback);
};

} // namespace VT::Transport
