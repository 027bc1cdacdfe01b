// The sound table. Seat lines follow what the table plays: a single card by its sound number
// (ace 1, two 2, three to king 3..13, small joker 14, big joker 15), a pair or three of a kind by
// the rank's number (jokers make no pair), the play patterns, passes, the beat-you lines, calling,
// robbing, doubling and the one- and two-cards-left alarms. Cards are named as players call them:
// J is 勾, Q is 圈, A is 尖.
#include "tools/artgen/sounds/SoundTable.h"

#include <charconv>

#include "tools/artgen/sounds/Effects.h"

namespace artgen {
namespace {

// espeak-ng's Mandarin reads 地 in 地主 as the particle "de"; the pinyin says it as "dì".
const std::vector<VoiceLine> kSeatVoiceLines = {
    {"1.mp3", "尖", ""},
    {"2.mp3", "二", ""},
    {"3.mp3", "三", ""},
    {"4.mp3", "四", ""},
    {"5.mp3", "五", ""},
    {"6.mp3", "六", ""},
    {"7.mp3", "七", ""},
    {"8.mp3", "八", ""},
    {"9.mp3", "九", ""},
    {"10.mp3", "十", ""},
    {"11.mp3", "勾", ""},
    {"12.mp3", "圈", ""},
    {"13.mp3", "K", ""},
    {"14.mp3", "小王", ""},
    {"15.mp3", "大王", ""},
    {"dui1.mp3", "对尖", ""},
    {"dui2.mp3", "对二", ""},
    {"dui3.mp3", "对三", ""},
    {"dui4.mp3", "对四", ""},
    {"dui5.mp3", "对五", ""},
    {"dui6.mp3", "对六", ""},
    {"dui7.mp3", "对七", ""},
    {"dui8.mp3", "对八", ""},
    {"dui9.mp3", "对九", ""},
    {"dui10.mp3", "对十", ""},
    {"dui11.mp3", "对勾", ""},
    {"dui12.mp3", "对圈", ""},
    {"dui13.mp3", "对K", ""},
    {"tuple1.mp3", "三个尖", ""},
    {"tuple2.mp3", "三个二", ""},
    {"tuple3.mp3", "三个三", ""},
    {"tuple4.mp3", "三个四", ""},
    {"tuple5.mp3", "三个五", ""},
    {"tuple6.mp3", "三个六", ""},
    {"tuple7.mp3", "三个七", ""},
    {"tuple8.mp3", "三个八", ""},
    {"tuple9.mp3", "三个九", ""},
    {"tuple10.mp3", "三个十", ""},
    {"tuple11.mp3", "三个勾", ""},
    {"tuple12.mp3", "三个圈", ""},
    {"tuple13.mp3", "三个K", ""},
    {"shunzi.mp3", "顺子", ""},
    {"liandui.mp3", "连对", ""},
    {"feiji.mp3", "飞机", ""},
    {"sandaiyi.mp3", "三带一", ""},
    {"sandaiyidui.mp3", "三带一对", ""},
    {"sidaier.mp3", "四带二", ""},
    {"sidailiangdui.mp3", "四带两对", ""},
    {"zhadan.mp3", "炸弹", ""},
    {"wangzha.mp3", "王炸", ""},
    {"buyao1.mp3", "不要", ""},
    {"buyao2.mp3", "要不起", ""},
    {"buyao3.mp3", "过", ""},
    {"buyao4.mp3", "不出", ""},
    {"dani1.mp3", "大你", ""},
    {"dani2.mp3", "管上", ""},
    {"dani3.mp3", "压死", ""},
    {"Order.mp3", "叫地主", "叫di4主"},
    {"NoOrder.mp3", "不叫", ""},
    {"Rob1.mp3", "抢地主", "抢di4主"},
    {"Rob2.mp3", "我抢", ""},
    {"Rob3.mp3", "我要抢", ""},
    {"NoRob.mp3", "不抢", ""},
    {"jiabei.mp3", "加倍", ""},
    {"bujiabei.mp3", "不加倍", ""},
    {"baojing1.mp3", "我只剩一张牌啦", ""},
    {"baojing2.mp3", "我只剩两张牌啦", ""},
};

// The client's quick-chat phrases, in their order; file names are given by number (see header).
const std::vector<VoiceLine> kChatPhrases = {
    {"", "不要吵了不要吵了，专心玩游戏吧", ""},
    {"", "不要走，决战到天亮", ""},
    {"", "大家好，很高兴见到各位", ""},
    {"", "各位不好意思，我要离开一会儿", ""},
    {"", "和你合作真是太愉快了", ""},
    {"", "快点啊，等到花儿都谢了", ""},
    {"", "你的牌打的也太好了", ""},
    {"", "你们MM还是GG", "你们mei4mei4还是ge1ge1"},  // read out as the words they stand for
    {"", "交个朋友吧，能告诉我你的联系方法吗", ""},
    {"", "下次再玩吧，我要走了", ""},
    {"", "再见了，我会想念大家的", ""},
    {"", "怎么又断网，网络怎么这么差", ""},
};
constexpr int kFirstMaleChat = 1000;    // phrase 1 + 999
constexpr int kFirstFemaleChat = 2000;  // phrase 1 + 1999

const std::vector<Effect> kEffects = {
    {"SpecOk.mp3", renderClick},
    {"SpecCancelOrReturn.mp3", renderBack},
    {"SpecSelectCard.mp3", renderCardTick},
    {"Special_Dispatch.mp3", renderDeal},
    {"Special_alert.mp3", renderAlert},
    {"Special_Bomb.mp3", renderBomb},
    {"Special_plane.mp3", renderPlane},
    {"exp.mp3", renderPop},
};

// Each tune in its own key, tempo and rhythm so the screens are told apart by ear. The robbing
// music plays once for 31.5 s before the normal music takes over, so it runs a little longer.
const std::vector<Tune> kTunes = {
    {"MusicEx_Welcome.mp3", 96, 8,
     "E5/1 G5/1 A5/1 G5/1 | E5/1 D5/1 C5/2 | D5/1 E5/1 G5/1 E5/1 | D5/3 r/1 | "
     "E5/1 G5/1 A5/1 C6/1 | A5/1 G5/1 E5/2 | D5/1 C5/1 D5/1 E5/1 | C5/3 r/1",
     "C3 A2 F2 G2 C3 A2 G2 C3", Wave::Sine, false, false, 1, true},
    {"MusicEx_Normal.mp3", 116, 8,
     "G4/0.5 B4/0.5 D5/1 B4/0.5 D5/0.5 G5/1 | F#5/0.5 E5/0.5 D5/1 B4/2 | "
     "C5/0.5 E5/0.5 G5/1 E5/0.5 C5/0.5 A4/1 | D5/1 F#5/1 A5/2 | "
     "G5/0.5 F#5/0.5 E5/1 D5/0.5 E5/0.5 B4/1 | C5/1 E5/1 D5/2 | "
     "B4/0.5 D5/0.5 G5/1 A4/0.5 C5/0.5 F#5/1 | G5/3 r/1",
     "G2 E2 C3 D3 E2 C3 D3 G2", Wave::Triangle, true, false, 1, true},
    {"MusicEx_Normal2.mp3", 104, 8,
     "A4/1.5 C5/0.5 F5/2 | E5/1.5 D5/0.5 C5/2 | Bb4/1.5 D5/0.5 G5/1 F5/1 | E5/3 r/1 | "
     "F5/1.5 A5/0.5 G5/1 F5/1 | D5/1.5 F5/0.5 E5/2 | C5/1 D5/1 E5/1 G5/1 | F5/3 r/1",
     "F2 C3 Bb2 C3 F2 D3 C3 F2", Wave::Sine, true, false, 1, true},
    {"MusicEx_Exciting.mp3", 152, 8,
     "A4/0.5 C5/0.5 E5/0.5 A5/0.5 G5/0.5 E5/0.5 C5/0.5 E5/0.5 | "
     "F5/0.5 E5/0.5 D5/0.5 C5/0.5 B4/1 E5/1 | "
     "A4/0.5 C5/0.5 E5/0.5 A5/0.5 B5/0.5 A5/0.5 G5/0.5 E5/0.5 | F5/1 E5/1 D5/1 B4/1 | "
     "C5/0.5 E5/0.5 G5/0.5 C6/0.5 B5/0.5 G5/0.5 E5/0.5 G5/0.5 | "
     "A5/0.5 G5/0.5 F5/0.5 E5/0.5 D5/1 F5/1 | "
     "E5/0.5 D5/0.5 C5/0.5 B4/0.5 C5/0.5 D5/0.5 E5/0.5 G#5/0.5 | A5/2 E5/1 A4/1",
     "A2 F2 A2 E2 C3 F2 E2 A2", Wave::Square, true, true, 3, true},
    {"MusicEx_Win.mp3", 132, 2, "C5/0.5 E5/0.5 G5/0.5 C6/1 G5/0.5 C6/1 | E6/4", "C3 C3",
     Wave::Triangle, false, false, 1, false},
    {"MusicEx_Lose.mp3", 100, 2, "E5/1 C5/1 B4/1 G#4/1 | A4/4", "A2 A2", Wave::Sine, false, false,
     1, false},
};

constexpr std::string_view kMalePrefix = "Man_";
constexpr std::string_view kFemalePrefix = "Woman_";

/// The chat phrase file "<n>.mp3" with its speaker, when n names one.
std::optional<Recipe> chatRecipe(std::string_view file) {
  constexpr std::string_view kExtension = ".mp3";
  if (file.size() <= kExtension.size() || file.substr(file.size() - 4) != kExtension) return {};
  std::string_view digits = file.substr(0, file.size() - 4);
  int number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size()) return {};
  const int count = static_cast<int>(kChatPhrases.size());
  for (bool female : {false, true}) {
    const int first = female ? kFirstFemaleChat : kFirstMaleChat;
    if (number >= first && number < first + count) {
      Recipe recipe;
      recipe.kind = Recipe::Kind::Voice;
      recipe.voice = &kChatPhrases[static_cast<std::size_t>(number - first)];
      recipe.female = female;
      return recipe;
    }
  }
  return {};
}

}  // namespace

const std::vector<VoiceLine>& seatVoiceLines() {
  return kSeatVoiceLines;
}
const std::vector<VoiceLine>& chatPhrases() {
  return kChatPhrases;
}
const std::vector<Effect>& effects() {
  return kEffects;
}
const std::vector<Tune>& tunes() {
  return kTunes;
}

std::optional<Recipe> findRecipe(std::string_view file) {
  for (bool female : {false, true}) {
    std::string_view prefix = female ? kFemalePrefix : kMalePrefix;
    if (file.substr(0, prefix.size()) != prefix) continue;
    std::string_view line = file.substr(prefix.size());
    for (const VoiceLine& voice : kSeatVoiceLines) {
      if (voice.file != line) continue;
      Recipe recipe;
      recipe.kind = Recipe::Kind::Voice;
      recipe.voice = &voice;
      recipe.female = female;
      return recipe;
    }
    return {};
  }
  for (const Effect& effect : kEffects) {
    if (effect.file != file) continue;
    Recipe recipe;
    recipe.kind = Recipe::Kind::Effect;
    recipe.effect = &effect;
    return recipe;
  }
  for (const Tune& tune : kTunes) {
    if (tune.file != file) continue;
    Recipe recipe;
    recipe.kind = Recipe::Kind::Music;
    recipe.tune = &tune;
    return recipe;
  }
  return chatRecipe(file);
}

std::vector<std::string> allSoundFiles() {
  std::vector<std::string> files;
  for (std::string_view prefix : {kMalePrefix, kFemalePrefix}) {
    for (const VoiceLine& voice : kSeatVoiceLines) {
      files.push_back(std::string(prefix) + std::string(voice.file));
    }
  }
  for (int first : {kFirstMaleChat, kFirstFemaleChat}) {
    for (std::size_t i = 0; i < kChatPhrases.size(); ++i) {
      files.push_back(std::to_string(first + static_cast<int>(i)) + ".mp3");
    }
  }
  for (const Effect& effect : kEffects) files.emplace_back(effect.file);
  for (const Tune& tune : kTunes) files.emplace_back(tune.file);
  return files;
}

}  // namespace artgen
