#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;

// Inverted colours; the colour is premultiplied, so each channel is taken from alpha.
void main()
{
    vec4 colour = v_fragmentColor * texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(colour.a - colour.r, colour.a - colour.g, colour.a - colour.b, colour.a);
}
