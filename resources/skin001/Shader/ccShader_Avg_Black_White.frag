#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;

// Grey: every channel takes the average of the three.
void main()
{
    vec4 colour = v_fragmentColor * texture2D(u_texture, v_texCoord);
    float grey = (colour.r + colour.g + colour.b) / 3.0;
    gl_FragColor = vec4(grey, grey, grey, colour.a);
}
