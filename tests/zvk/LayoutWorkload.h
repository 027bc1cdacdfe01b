// A layout of many elements (nested groups of nodes, sprites, labels, layers and widgets, each
// named and tagged, placed with units and types) shared by the reader's tests and benchmark.
// It needs no picture or font file, so loading it logs nothing.
#pragma once

#include <string>

namespace zvk::testing {

/// Elements in the benchmark's layout.
inline constexpr int kWorkloadElementCount = 500;
/// Children in each group under the root (the group element itself not counted).
inline constexpr int kWorkloadGroupChildren = 9;

/// The layout text: a root "Node", then groups of one "Node" and up to kWorkloadGroupChildren
/// leaves, `elementCount` elements in all. Element n is named "e<n>" and tagged n + 1; without
/// `named` no element has a name or a tag, so the reader's tables stay empty.
inline std::string makeLayoutWorkload(int elementCount = kWorkloadElementCount, bool named = true) {
  static const char* const kLeaves[] = {
      R"(<Sprite positionX="0.25" positionY="0.75" positionUnit="Percent" positionType="LeftBottom" scaleX="0.5" rotation="15")",
      R"(<Label text="score 12345" fontName="Arial" fontSize="18" width="120" height="24" hAlign="Center" color="#FF8040")",
      R"(<LayerColor color="#80102030" width="0.5" height="0.25" sizeType="Percent")",
      R"(<Scale9Sprite preferredWidth="64" preferredHeight="32" anchorPointX="0" anchorPointY="1")",
      R"(<Node positionX="12" positionY="34" positionType="RightTop" zorder="2" visible="true")",
      R"(<Button text="OK" fontSize="20" textColor="#FFFFFF" positionX="0.5" positionUnit="Percent")",
      R"(<LayerGradient startColor="#FF0000" endColor="#0000FF" vectorX="1" vectorY="-1")",
      R"(<Layout type="Vertical" width="200" height="100" opacity="200")",
      R"(<ImageView positionX="5" positionY="5" positionType="Center")",
  };
  constexpr int kLeafKinds = sizeof(kLeaves) / sizeof(kLeaves[0]);
  std::string text;
  text.reserve(static_cast<std::size_t>(elementCount) * 140);
  int next = 0;
  auto identity = [&next, named]() -> std::string {
    const int n = next++;
    if (!named) return "";
    return " name=\"e" + std::to_string(n) + "\" tag=\"" + std::to_string(n + 1) + "\"";
  };
  text += "<Node" + identity() + " width=\"1024\" height=\"768\">\n";
  while (next < elementCount) {
    text += " <Node" + identity() + " positionX=\"0.5\" positionY=\"0.5\" positionUnit=\"Percent\"" +
            " positionType=\"Center\" width=\"0.5\" height=\"0.5\" sizeType=\"Percent\">\n";
    for (int i = 0; i < kWorkloadGroupChildren && next < elementCount; ++i) {
      text += "  " + std::string(kLeaves[(next + i) % kLeafKinds]) + identity() + "/>\n";
    }
    text += " </Node>\n";
  }
  text += "</Node>\n";
  return text;
}

}  // namespace zvk::testing
