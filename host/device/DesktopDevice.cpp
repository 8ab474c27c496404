#include "host/device/DesktopDevice.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/Language.h"
#include "game/platform/TGUtils.h"
#include "host/device/MoviePlayer.h"

extern char** environ;

namespace host {
namespace {

constexpr const char* kTag = "TGUtils";

std::vector<std::string> splitFields(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        fields.push_back(text.substr(start, at - start));
        if (at == std::string::npos)
            return fields;
        start = at + 1;
    }
}

// Everything but unreserved characters (and those in `keep`) as %XX.
std::string percentEncode(const std::string& text, const std::string& keep = "")
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || keep.find(char(c)) != std::string::npos) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string lowerScheme(const std::string& address)
{
    const size_t colon = address.find(':');
    if (colon == std::string::npos)
        return "";
    std::string scheme = address.substr(0, colon);
    for (char& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

std::string userPicturesFolder()
{
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/Pictures";
}

// Creates each missing folder of the path with the mode; folders that exist already (the
// user's own pictures folder among them) keep the permissions their owner gave them.
void makeFolder(const std::string& path, mode_t mode)
{
    std::string partial;
    for (size_t start = 0; start <= path.size();) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        partial = path.substr(0, slash);
        start = slash + 1;
        if (partial.empty() || partial.back() == '/')
            continue;
        if (::mkdir(partial.c_str(), mode) == 0)
            ::chmod(partial.c_str(), mode); // whatever the umask
    }
}

// Makes the folder one that only this user can reach: it must be a real folder (not a link)
// owned by us; it is then given mode 0700. False when it is not ours.
bool makePrivateFolder(const std::string& path)
{
    ::mkdir(path.c_str(), 0700);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    return ::chmod(path.c_str(), 0700) == 0;
}

} // namespace

DesktopDevice::DesktopDevice(MessageBox messageBox, Launcher launcher, DeviceSettings settings)
    : _messageBox(std::move(messageBox)), _launcher(std::move(launcher)), _settings(std::move(settings))
{
}

DesktopDevice::~DesktopDevice() = default;

void DesktopDevice::record(int actionId, const std::string& text)
{
    _received.push_back({actionId, text});
    while (_received.size() > kRecordedActions)
        _received.pop_front();
}

std::optional<std::vector<std::string>> DesktopDevice::openerCommand(const std::string& address)
{
    const std::string scheme = lowerScheme(address);
    const bool allowed = scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "market";
    // Control characters never belong in an address; refusing them keeps the opener honest.
    const bool clean = std::none_of(address.begin(), address.end(),
                                    [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (!allowed || !clean) {
        engine::Log::debug(kTag, "%s: %s", "refused to open", TGUtils::printableForLog(address).c_str());
        return std::nullopt;
    }
    return std::vector<std::string>{"xdg-open", address};
}

std::string DesktopDevice::mailtoAddress(const std::string& fields)
{
    const auto parts = splitFields(fields, '|');
    std::string address = "mailto:" + percentEncode(parts[0], "@");
    std::vector<std::string> query;
    if (parts.size() > 1 && !parts[1].empty())
        query.push_back("subject=" + percentEncode(parts[1]));
    std::string body = parts.size() > 2 ? parts[2] : "";
    if (parts.size() > 3 && !parts[3].empty())
        body += (body.empty() ? "" : "\n\n") + parts[3];
    if (!body.empty())
        query.push_back("body=" + percentEncode(body));
    for (size_t i = 0; i < query.size(); ++i)
        address += (i == 0 ? "?" : "&") + query[i];
    return address;
}

std::string DesktopDevice::albumFolder(const std::string& picturesFolder)
{
    const std::string folder = (picturesFolder.empty() ? userPicturesFolder() : picturesFolder) + "/" + kAlbumName;
    makeFolder(folder, 0755);
    return folder + "/";
}

std::string DesktopDevice::localizedText(const std::string& key)
{
    // The few texts the game asks the device side for, as the app's string resources hold them.
    static const struct {
        const char* key;
        const char* english;
        const char* chinese;
    } kTexts[] = {{"age_survey_hint", "Please type your age.", "\u8bf7\u8f93\u5165\u4f60\u7684\u5e74\u9f84\u3002"}};
    const bool chinese = engine::DeviceLanguage::current() == engine::LanguageType::Chinese;
    for (const auto& t : kTexts)
        if (key == t.key)
            return chinese ? t.chinese : t.english;
    return "";
}

std::string DesktopDevice::temporaryFolder()
{
    // The shared temporary folder is writable by everyone: a folder of this name that someone
    // else made (or a link put there) must not receive the game's pictures. Then a fresh
    // folder of our own is made instead, once per run.
    static std::string fallback;
    const std::string base = std::filesystem::temp_directory_path().string();
    const std::string folder = base + "/frostlocks-" + std::to_string(::getuid());
    if (makePrivateFolder(folder))
        return folder + "/";
    if (fallback.empty() || !makePrivateFolder(fallback)) {
        std::string pattern = base + "/frostlocks-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return "";
        fallback = pattern;
    }
    return fallback + "/";
}

bool DesktopDevice::spawnDetached(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    // An opener may run the browser in the foreground until it is closed: the game must not
    // wait for it. A thread of its own reaps it whenever it ends, so no zombie stays.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) == -1 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void DesktopDevice::open(const std::string& address)
{
    const auto command = openerCommand(address);
    if (!command)
        return;
    if (!_launcher || !_launcher(*command))
        engine::Log::debug(kTag, "%s: %s", "could not open", TGUtils::printableForLog(address).c_str());
}

void DesktopDevice::answerLater(int actionId, int code, const std::string& text)
{
    TGUtils::cppcallback(code, text, actionId);
}

void DesktopDevice::askToQuit()
{
    // Asked on the next frame: the request comes from inside the scene's key handler, and the
    // answer ends every scene.
    TGUtils::delayExecute(0.0f, [messageBox = _messageBox, ended = _gameEnded] {
        if (*ended)
            return;
        const int chosen = messageBox ? messageBox(kQuitTitle, kQuitText, {"Yes", "No"}) : 0;
        engine::Log::debug(kTag, "%s: %s %d", "quit dialog", chosen == 1 ? "yes" : "no", chosen);
        if (chosen != 1)
            return; // "No", or closed without a choice: the game goes on
        *ended = true;
        TGUtils::cppcallback(0, "", 16);
    });
}

void DesktopDevice::actionVoid(int actionId, const std::string& text)
{
    record(actionId, text);
    switch (actionId) {
    case 1:
        open(text);
        return;
    case 2:
        open(mailtoAddress(text));
        return;
    case 16:
        askToQuit();
        return;
    case 49:
        _reminders.clear();
        return;
    case 50: {
        const auto fields = splitFields(text, '|');
        Reminder reminder{fields[0], fields.size() > 1 ? std::atof(fields[1].c_str()) : 0.0,
                          fields.size() > 2 && fields[2] == "1", fields.size() > 3 ? fields[3] : ""};
        _reminders.push_back(std::move(reminder));
        return;
    }
    default:
        engine::Log::debug(kTag, "%s: %s %d", "device action", TGUtils::printableForLog(text).c_str(), actionId);
        return;
    }
}

void DesktopDevice::actionVoidCallback(int actionId, int value, const std::string& text)
{
    record(actionId, text);
    switch (actionId) {
    case 7:
    case 27: {
        auto fields = splitFields(text, '|');
        std::string title, message;
        std::vector<std::string> buttons;
        if (actionId == 7) {
            title = fields.size() > 1 ? fields[0] : "";
            message = fields.size() > 1 ? fields[1] : fields[0];
            buttons = {"OK"};
        } else {
            title = fields[0];
            message = fields.size() > 1 ? fields[1] : "";
            for (size_t i = 2; i < fields.size() && buttons.size() < 3; ++i)
                buttons.push_back(fields[i]);
            if (buttons.empty())
                buttons = {"OK"};
        }
        const int chosen = _messageBox ? _messageBox(title, message, buttons) : 0;
        // Closed without a choice: the first button.
        answerLater(actionId, 0, std::to_string(chosen >= 1 ? chosen : 1));
        return;
    }
    case 90:
        if (!_moviePlayer)
            _moviePlayer = std::make_unique<MoviePlayer>();
        _moviePlayer->play(MovieRequest::parse(text));
        return;
    default:
        engine::Log::debug(kTag, "%s: %s %d", "device action", TGUtils::printableForLog(text).c_str(), actionId);
        (void)value;
        return;
    }
}

std::string DesktopDevice::actionRetString(int actionId, const std::string& text)
{
    record(actionId, text);
    switch (actionId) {
    case 5:
        return albumFolder(_settings.picturesFolder);
    case 18:
        return FROSTLOCKS_VERSION;
    case 33:
        return "desktop";
    case 40:
        return temporaryFolder();
    case 78:
        return _settings.storeName;
    case 79:
        return "0";
    case 114:
        return localizedText(text);
    default:
        engine::Log::debug(kTag, "%s: %s %d", "device query", TGUtils::printableForLog(text).c_str(), actionId);
        return "";
    }
}

} // namespace host
