// The ui widgets of layout files: layouts, buttons, scroll, list and page views, text fields and
// texts, bars, sliders, image views and check boxes.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"
#include "zvk/LayoutValues.h"
#include "zvk/detail/ElementBuilders.h"
#include "zvk/detail/SpriteReference.h"

namespace zvk::elements {
namespace {

namespace ui = engine::ui;

// A frame-aware picture: the frame name with the frame flag for an atlas reference (its atlas
// loaded), else the file name.
struct WidgetPicture {
  // What the name means depends on the type: a frame name for PLIST, a file name for LOCAL. The
  // two must be passed on together.
  std::string name;
  ui::TextureResType type = ui::TextureResType::LOCAL;
};

WidgetPicture widgetPicture(const tinyxml2::XMLAttribute& attribute) {
  const char* reference = attribute.Value();
  // getTextureName also loads the atlas, so its frames are requested before a widget asks for one
  // by name. "ui/a.plist/ok.png" gives "ok.png" with PLIST, and "ui/ok.png" stays whole with
  // LOCAL.
  return {getTextureName(reference),
          isPlist(reference) ? ui::TextureResType::PLIST : ui::TextureResType::LOCAL};
}

// "direction" and "bounce" and the inner size, shared by scroll and list views.
template <typename View>
engine::Ref* buildScrolling(ZVKReader& reader, engine::Ref* parent,
                            const tinyxml2::XMLElement& element, View* view) {
  engine::Size inner;  // each inner attribute sets its own component of this one
  // The handler holds references to the locals of this call, so it is valid only while this
  // function runs.
  return finishNode(reader, parent, element, view, [&](const tinyxml2::XMLAttribute& a) {
    if (named(a, "direction")) {
      const char* value = a.Value();
      // A value that matches none of the three names leaves NONE, and that is still set on the
      // view, replacing the direction it had.
      ui::ScrollView::Direction direction = ui::ScrollView::Direction::NONE;
      if (equals(value, "Vertical")) {
        direction = ui::ScrollView::Direction::VERTICAL;
      } else if (equals(value, "Horizontal")) {
        direction = ui::ScrollView::Direction::HORIZONTAL;
      } else if (equals(value, "Both")) {
        direction = ui::ScrollView::Direction::BOTH;
      }
      view->setDirection(direction);
    } else if (named(a, "bounce")) {
      view->setBounceEnabled(boolValue(a));
    } else if (named(a, "innerWidth")) {
      // The size is set again at each inner attribute. With innerWidth 300 followed by innerHeight
      // 500, the second call passes 300 x 500, because the width is remembered in inner.
      inner.width = floatValue(a);
      view->setInnerContainerSize(inner);
    } else if (named(a, "innerHeight")) {
      inner.height = floatValue(a);
      view->setInnerContainerSize(inner);
    } else {
      return false;
    }
    return true;
  });
}

}  // namespace

engine::Ref* buildLayout(ZVKReader& reader, engine::Ref* parent,
                         const tinyxml2::XMLElement& element) {
  ui::Layout* layout = ui::Layout::create();
  return finishNode(reader, parent, element, layout, [&](const tinyxml2::XMLAttribute& a) {
    if (named(a, "type")) {
      const char* value = a.Value();
      if (equals(value, "Absolute")) {
        layout->setLayoutType(ui::Layout::Type::ABSOLUTE);
      } else if (equals(value, "Horizontal")) {
        layout->setLayoutType(ui::Layout::Type::HORIZONTAL);
      } else {
        // Vertical is the fallback for values that match neither name, including misspelled ones.
        // A layout with no "type" attribute never gets here and keeps the type it was created
        // with.
        layout->setLayoutType(ui::Layout::Type::VERTICAL);
      }
    } else if (named(a, "clipping")) {
      // This selects only the method of clipping, with stencil for values other than "Scissor".
      // Whether the layout clips is set separately by "enableClipping", so the two attributes may
      // come in either order.
      layout->setClippingType(equals(a.Value(), "Scissor") ? ui::Layout::ClippingType::SCISSOR
                                                           : ui::Layout::ClippingType::STENCIL);
    } else if (named(a, "enableClipping")) {
      layout->setClippingEnabled(boolValue(a));
    } else {
      return false;
    }
    return true;
  });
}

engine::Ref* buildButton(ZVKReader& reader, engine::Ref* parent,
                         const tinyxml2::XMLElement& element) {
  ui::Button* button = ui::Button::create();
  return finishNode(reader, parent, element, button, [&](const tinyxml2::XMLAttribute& a) {
    if (named(a, "textureNormal")) {
      // The three button states are independent. A state whose attribute is absent is not touched
      // here, and no picture is copied from one state to another.
      const WidgetPicture picture = widgetPicture(a);
      button->loadTextureNormal(picture.name, picture.type);
    } else if (named(a, "texturePressed")) {
      const WidgetPicture picture = widgetPicture(a);
      button->loadTexturePressed(picture.name, picture.type);
    } else if (named(a, "textureDisabled")) {
      const WidgetPicture picture = widgetPicture(a);
      button->loadTextureDisabled(picture.name, picture.type);
    } else if (named(a, "fontName")) {
      button->setTitleFontName(a.Value());
    } else if (named(a, "fontSize")) {
      // The size is read as a whole number and then widened, since the title takes a float.
      button->setTitleFontSize(static_cast<float>(intValue(a)));
    } else if (named(a, "textColor")) {
      button->setTitleColor(getColor3B(a.Value()));
    } else if (named(a, "text")) {
      button->setTitleText(a.Value());
    } else {
      // Attributes outside this list are reported as not handled, so a new button attribute needs
      // its own branch above this one.
      return false;
    }
    return true;
  });
}

engine::Ref* buildScrollView(ZVKReader& reader, engine::Ref* parent,
                             const tinyxml2::XMLElement& element) {
  // The view is passed with its own static type, so the calls in the template are resolved against
  // that class. This matters for list views, which share the same handler.
  return buildScrolling(reader, parent, element, ui::ScrollView::create());
}

engine::Ref* buildListView(ZVKReader& reader, engine::Ref* parent,
                           const tinyxml2::XMLElement& element) {
  // List views accept the same attributes as scroll views, so a change to buildScrolling affects
  // both.
  return buildScrolling(reader, parent, element, ui::ListView::create());
}

engine::Ref* buildPageView(ZVKReader& reader, engine::Ref* parent,
                           const tinyxml2::XMLElement& element) {
  // There is no handler because page views have no attributes of their own here. Scroll attributes
  // such as "direction" are not read by this builder, unlike for scroll and list views.
  return finishNode(reader, parent, element, ui::PageView::create());
}

engine::Ref* buildTextField(ZVKReader& reader, engine::Ref* parent,
                            const tinyxml2::XMLElement& element) {
  ui::TextField* field = ui::TextField::create();
  return finishNode(reader, parent, element, field, [&](const tinyxml2::XMLAttribute& a) {
    if (named(a, "pattern")) {
      // A replacement character only means something in password mode, so it turns it on.
      field->setPasswordEnabled(true);
      // The value is the replacement text itself, not an on/off flag, so even "false" would turn
      // password mode on and be used as the style text.
      field->setPasswordStyleText(a.Value());
    } else if (named(a, "fontName")) {
      field->setFontName(a.Value());
    } else if (named(a, "fontSize")) {
      field->setFontSize(static_cast<float>(intValue(a)));
    } else if (named(a, "text")) {
      field->setString(a.Value());
    } else if (named(a, "maxLength")) {
      // A length has no separate switch in the layout file: giving one turns the limit on and then
      // sets it.
      field->setMaxLengthEnabled(true);
      field->setMaxLength(intValue(a));
    } else {
      return false;
    }
    return true;
  });
}

engine::Ref* buildTextBMFont(ZVKReader& reader, engine::Ref* parent,
                             const tinyxml2::XMLElement& element) {
  ui::TextBMFont* text = ui::TextBMFont::create();
  return finishNode(reader, parent, element, text, [&](const tinyxml2::XMLAttribute& a) {
    if (named(a, "src")) {
      // The value goes to the widget as a plain file name. Unlike the picture attributes of other
      // widgets, it does not pass through widgetPicture, so no atlas reference is split here.
      text->setFntFile(a.Value());
    } else if (named(a, "text")) {
      text->setString(a.Value());
    } else {
      return false;
    }
    return true;
  });
}

engine::Ref* buildTextAtlas(ZVKReader& reader, engine::Ref* parent,
                            const tinyxml2::XMLElement& element) {
  ui::TextAtlas* text = ui::TextAtlas::create();
  // The text, texture, character size and first character are set in one call, so they are read
  // straight from the element instead of one at a time in a handler. Their order in the file
  // therefore does not matter. A missing width or height is passed as 0.
  text->setProperty(textOf(element, "text"), textOf(element, "texture"),
                    intAttribute(element, "charWidth", 0), intAttribute(element, "charHeight", 0),
                    textOf(element, "firstChar"));
  return finishNode(reader, parent, element, text);
}

engine::Ref* buildLoadingBar(ZVKReader& reader, engine::Ref* parent,
                             const tinyxml2::XMLElement& element) {
  ui::LoadingBar* bar = ui::LoadingBar::create();
  return finishNode(reader, parent, element, bar, [&](const tinyxml2::XMLAttribute& a) {
    if (named(a, "texture")) {
      // An atlas reference is split here into its frame name and the PLIST type, as for buttons,
      // so a bar can take its picture from an atlas or from a file.
      const WidgetPicture picture = widgetPicture(a);
      bar->loadTexture(picture.name, picture.type);
    } else if (named(a, "percent")) {
      // The percentage is handed over as read, without being limited to a range here.
      bar->setPercent(floatValue(a));
    } else if (named(a, "direction")) {
      // RIGHT is the fallback for values that do not match "LEFT". With no "direction" attribute
      // the bar keeps the direction it was created with.
      bar->setDirection(equals(a.Value(), "LEFT") ? ui::LoadingBar::Direction::LEFT
                                                  : ui::LoadingBar::Direction::RIGHT);
    } else {
      return false;
    }
    return true;
  });
}

engine::Ref* buildSlider(ZVKReader& reader, engine::Ref* parent,
                         const tinyxml2::XMLElement& element) {
  ui::Slider* slider = ui::Slider::create();
  return finishNode(reader, parent, element, slider, [&](const tinyxml2::XMLAttribute& a) {
    using Loader = void (ui::Slider::*)(const std::string&, ui::TextureResType);
    // Each branch only picks the member function to call, so the picture is resolved in one place
    // below. A new texture attribute needs just another branch.
    Loader load = nullptr;
    if (named(a, "barTexture")) {
      load = &ui::Slider::loadBarTexture;
    } else if (named(a, "ballTextureNormal")) {
      load = &ui::Slider::loadSlidBallTextureNormal;
    } else if (named(a, "ballTexturePressed")) {
      load = &ui::Slider::loadSlidBallTexturePressed;
    } else if (named(a, "ballTextureDisabled")) {
      load = &ui::Slider::loadSlidBallTextureDisabled;
    } else {
      // Leaving before widgetPicture matters: that call may load an atlas, which must not happen
      // for an attribute that holds no picture.
      return false;
    }
    // load is not null here, since the one branch that leaves it unset has already returned.
    const WidgetPicture picture = widgetPicture(a);
    (slider->*load)(picture.name, picture.type);
    return true;
  });
}

engine::Ref* buildImageView(ZVKReader& reader, engine::Ref* parent,
                            const tinyxml2::XMLElement& element) {
  ui::ImageView* image = ui::ImageView::create();
  return finishNode(reader, parent, element, image, [&](const tinyxml2::XMLAttribute& a) {
    // The picture is the only attribute handled here, so the test is turned round and everything
    // else is passed back at once.
    if (!named(a, "texture")) return false;
    const WidgetPicture picture = widgetPicture(a);
    image->loadTexture(picture.name, picture.type);
    return true;
  });
}

engine::Ref* buildCheckBox(ZVKReader& reader, engine::Ref* parent,
                           const tinyxml2::XMLElement& element) {
  ui::CheckBox* box = ui::CheckBox::create();
  return finishNode(reader, parent, element, box, [&](const tinyxml2::XMLAttribute& a) {
    using Loader = void (ui::CheckBox::*)(const std::string&, ui::TextureResType);
    // As in buildSlider, the branches choose a loader and the shared code at the end applies it.
    // The background and cross pictures are set independently of each other.
    Loader load = nullptr;
    if (named(a, "textureBackGround")) {
      load = &ui::CheckBox::loadTextureBackGround;
    } else if (named(a, "textureBackGroundSelected")) {
      load = &ui::CheckBox::loadTextureBackGroundSelected;
    } else if (named(a, "textureBackGroundDisabled")) {
      load = &ui::CheckBox::loadTextureBackGroundDisabled;
    } else if (named(a, "textureFrontCrossDisabled")) {
      load = &ui::CheckBox::loadTextureFrontCrossDisabled;
    } else if (named(a, "textureFrontCross")) {
      load = &ui::CheckBox::loadTextureFrontCross;
    } else if (named(a, "selected")) {
      // This branch has no loader, so it must return by itself: running on would call through a
      // null member pointer and treat the flag's text as a picture reference.
      box->setSelected(boolValue(a));
      return true;
    } else {
      return false;
    }
    // Only texture attributes arrive here, each with its loader chosen. The attribute's value is
    // resolved once and passed on as a name and type that belong together.
    const WidgetPicture picture = widgetPicture(a);
    (box->*load)(picture.name, picture.type);
    return true;
  });
}

}  // namespace zvk::elements
